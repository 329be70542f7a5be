/*
 * Maps a result code to fixed English text through one switch, keeping no state and calling
 * nothing in SDL. The texts are string literals, so the pointer stays valid and the caller must
 * not free it.
 */
#include "platform/sound/sound.h"

namespace sound {

const char* ResultText(int result) {
  switch (result) {
    case kOk: return "No errors.";
    case kErrInvalidHandle:
      return "A handle passed to the sound engine is missing or does not belong to this system.";
    case kErrInvalidParameter: return "A value passed to the sound engine is out of range.";
    case kErrNotInitialised: return "The sound system has not been initialised yet.";
    case kErrAlreadyInitialised: return "The sound system has already been initialised.";
    case kErrOutputInUse: return "Another sound system already holds the audio output.";
    case kErrOutputFailed: return "No audio output could be opened, not even a silent one.";
    case kErrFileNotFound: return "The sound file does not exist.";
    case kErrFileUnreadable: return "The sound file exists but could not be read.";
    case kErrFormat:
      return "The sound file is not MP3 or WAV audio that can be decoded, or it is damaged.";
    case kErrNoFreeChannel: return "Every channel is held by a looping sound.";
    case kErrPlayFailed: return "The sound could not be started on its channel.";
  }
  // Reached by any number without a case, such as -1 or 12, so the result is never null.
  return "Unknown error.";
}

}  // namespace sound

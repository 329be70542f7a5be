// The block module's one export: the block painter's factory.
#include "platform/blocks_module/blocks_module.h"
#include "platform/terminal/block_painter.h"

extern "C" __attribute__((visibility("default"))) const blocks_module::Entries*
tarvelin_blocks_module_entries() {
  static const blocks_module::Entries entries{sizeof(blocks_module::Entries),
                                              terminal::CreateBlockPainter};
  return &entries;
}

#pragma once
#include <string>

// The program's words for what stands in the way of UserInfo.dat, shared by the notices of a
// load and of a save.
inline constexpr const char* kNotRegular = "UserInfo.dat이 일반 파일이 아닙니다.";
inline constexpr const char* kUntrustedLink =
    "UserInfo.dat이 다른 사용자의 링크라서 따라가지 않았습니다.";
inline constexpr const char* kLinkLoop = "UserInfo.dat의 링크가 끝없이 이어집니다.";
// Says the size limit of the file.
std::string SpecFileTooLargeText();

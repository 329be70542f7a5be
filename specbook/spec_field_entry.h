#pragma once
#include "records/spec_table.h"

// How the input and modify pages ask for a field: the same prompt on both, with the spellings
// users of the program have always seen ("생년를", "TOPLE").
struct SpecFieldPrompt {
  SpecField field;
  const char* text;  // UTF-8
};

inline constexpr SpecFieldPrompt kSpecFieldPrompts[kSpecFieldCount] = {
    {SpecField::date, "날짜를 입력하세요 (예 : 1993 01 30) : "},
    {SpecField::birthYear, "생년를 입력하세요 (예 : 1993) : "},
    {SpecField::gender, "성별을 입력하세요 (예 : 남자) : "},
    {SpecField::education, "최종학력을 입력하세요 (예 : 학사) : "},
    {SpecField::toeic, "TOEIC 점수를 입력하세요 (예 : 990) : "},
    {SpecField::teps, "TEPS  점수를 입력하세요 (예 : 990) : "},
    {SpecField::toefl, "TOPLE iBT 점수를 입력하세요 (예 : 120) : "},
};

// Prints the field's prompt at (x, y) and reads the answer: one typed line, cut to the field's
// width, into the field. Whatever else was typed is dropped.
void AskSpecField(SpecRecord& record, SpecField field, int x, int y);

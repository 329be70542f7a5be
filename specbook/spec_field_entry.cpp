/*
 * Turns one typed line into a record field; the field's enum value indexes the prompts.
 */
#include "specbook/spec_field_entry.h"

#include "stage/console_stage.h"

void AskSpecField(SpecRecord& record, SpecField field, int x, int y) {
  MoveToCell(x, y);
  PrintText("%s", ToCp949(kSpecFieldPrompts[static_cast<int>(field)].text));
  SetSpecField(record, field, ReadLineText());
  DropTypedInput();
}

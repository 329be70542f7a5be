#pragma once
// Shows the stored records and changes one field of one record or deletes one; returns on "3".
void SpecModifyDeleteScreen();

#pragma once
// Shows the stored records and adds one; returns on "2".
void SpecInputScreen();

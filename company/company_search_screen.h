#pragma once
// The four industry pictures on the enlarged console; returns after a left click on one.
void CompanySearchScreen();

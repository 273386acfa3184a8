#pragma once
// Forgets every key: before the first scan no key counts as down. The start-ups call it.
void resetKeyState();

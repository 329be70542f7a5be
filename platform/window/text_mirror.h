#pragma once
#include "platform/console/console_host.h"

// The console's text for whoever cannot see the window's pixels: on the web page, its rows put
// into the page's accessibility tree (platform/web/page/reader.js) with the cursor, and the
// buttons a mouse screen offers, there for a keyboard and a screen reader. The desktop window has
// no such tree of ours: there it does nothing.
namespace window {

// Called at every frame with the damage the presenter took: passes on the rows whose text
// changed (all of them when `resized`), the cursor, and the offered buttons when they changed.
void MirrorText(const console::ConsoleHost& host, const console::Damage& damage, bool resized);

}  // namespace window

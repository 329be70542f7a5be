/*
 * Saves the console's rows as text and its rendered frame as a PNG, reporting success only when
 * both were written.
 */
#include "platform/headless/snapshot.h"

#include <fstream>

#include "platform/console/console_host.h"
#include "platform/console/text_rows.h"
#include "platform/raster/png_file.h"
#include "platform/raster/render.h"

namespace headless {

std::string SnapshotText(const console::ConsoleHost& host) {
  std::string text;
  for (const std::string& row : console::TextRows(host)) {
    text += row;
    text += '\n';
  }
  return text;
}

bool WriteSnapshot(const console::ConsoleHost& host, const std::string& name) {
  std::ofstream out(name + ".txt", std::ios::binary);
  out << SnapshotText(host);
  // Closing flushes the buffered text, so good() also covers late write errors. If it fails, no
  // PNG is attempted.
  out.close();
  return out.good() && raster::WritePng(raster::RenderFrame(host), name + ".png");
}

}  // namespace headless

// What the window shows while a project file loads on a worker: the bytes
// read so far in the progress window, which comes up at once for a big file
// and for a smaller one once the load has taken a moment.
#pragma once

#include <QString>
#include <cstdint>

namespace vb::ui {

// A file at least this big shows the progress window from its first
// report; a smaller one once the load has taken kLoadProgressDelayMs.
inline constexpr int64_t kLoadProgressBigFileBytes = 4 << 20;
inline constexpr int kLoadProgressDelayMs = 300;

// "12.3 MB of 50.6 MB read" for the progress window's status line.
QString BytesReadText(int64_t done, int64_t total);

}  // namespace vb::ui

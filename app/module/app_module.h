#pragma once

// The application module's C entry points, which the host looks up by name
// in "data/app.so" after loading it.

class QWidget;

extern "C" {
// Makes the application with the host's arguments (UTF-8, without the
// program name) inside the host's QApplication and returns its root widget,
// or null when it cannot be made. One application at a time.
using VantrelAppCreate = QWidget* (*)(int count, const char* const* arguments);
// Releases the application made by the entry, given its root widget.
using VantrelAppRelease = void (*)(QWidget* root);
}

namespace pos {

// The default entry, taken when the host asks for no named one.
inline constexpr char kAppCreateSymbol[] = "vantrelAppCreate";
inline constexpr char kAppReleaseSymbol[] = "vantrelAppRelease";

} // namespace pos

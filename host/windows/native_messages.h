#pragma once

#include <QAbstractNativeEventFilter>

namespace pos {

// Follows the messages Qt leaves to the program: a change of the Windows
// colour mode re-applies the title bar's look, a font installed or removed
// makes the application read the system fonts again. Windows builds only.
class NativeMessages : public QAbstractNativeEventFilter {
public:
    explicit NativeMessages(void* window) : m_window(window) { }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void* m_window;
};

// Drops the font database Qt keeps, so the next text laid out reads the
// installed fonts again.
void reloadSystemFonts();

} // namespace pos

#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// What a signed-in cashier sees until the main shell takes its place: their
// name and a way to sign out.
class SignedInPage : public QWidget {
    Q_OBJECT
public:
    explicit SignedInPage(ProviderContainer& container, QWidget* parent = nullptr);
};

} // namespace pos

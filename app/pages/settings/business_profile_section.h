#pragma once

#include <QWidget>

namespace pos {

class ProviderContainer;

// The shop as the branch's details give it: shown to everybody, saved by
// nobody. The card says where the details are changed.
class BusinessProfileSection : public QWidget {
    Q_OBJECT
public:
    explicit BusinessProfileSection(ProviderContainer& container, QWidget* parent = nullptr);

    // The invoice prefix field's help: the preview, or nothing when the
    // profile cannot make one.
    static QString prefixHelp(const QString& preview);
};

} // namespace pos

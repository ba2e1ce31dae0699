#pragma once

#include "widgets/controls/dropdown.h"

namespace pos {

// A closed box with no menu of its own: a Dropdown shown for its look (a
// range or a choice another control opens).
class DropdownBox : public Dropdown {
    Q_OBJECT
public:
    explicit DropdownBox(const QString& label, const QIcon& icon = {}, QWidget* parent = nullptr);

    void setLabel(const QString& label) { setShownText(label); }
    QString label() const { return shownText(); }
};

} // namespace pos

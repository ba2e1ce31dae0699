#pragma once

#include <QPushButton>
#include <functional>

namespace pos {

// "Clear Filters": runs the caller's action on every press; what clearing
// means, and whether anything is set, is the caller's.
class ClearFiltersButton : public QPushButton {
    Q_OBJECT
public:
    explicit ClearFiltersButton(std::function<void()> onTap, QWidget* parent = nullptr);
};

} // namespace pos

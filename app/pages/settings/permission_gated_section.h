#pragma once

#include <QWidget>
#include <functional>

namespace pos {

class ProviderContainer;

// Holds a section whose card is editable only while the signed-in cashier
// may change the branch settings; made again when that changes, so a
// cashier who signs in over a manager never inherits the manager's form.
class PermissionGatedSection : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(bool editable)>;

    PermissionGatedSection(ProviderContainer& container, Make make, QWidget* parent = nullptr);

    bool isEditable() const { return m_editable; }

private:
    void remake(bool editable);

    Make m_make;
    bool m_editable = false;
    QWidget* m_content = nullptr;
};

} // namespace pos

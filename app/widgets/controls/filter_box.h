#pragma once

#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace pos {

class ElidedLabel;

// A labelled filter menu. The first entry is the label itself and stands
// for no filter. The caller keeps the value: it hears each choice and sets
// the value back.
class FilterBox : public QFrame {
    Q_OBJECT
public:
    FilterBox(const QString& label, const QStringList& options, const std::optional<QString>& value,
        std::function<void(const std::optional<QString>&)> onChanged, QWidget* parent = nullptr);

    void setValue(const std::optional<QString>& value);
    void setOptions(const QStringList& options);
    std::optional<QString> value() const { return m_value; }
    QString shownText() const;

    // What choosing a menu entry reports: none for the first, else its option.
    static std::optional<QString> choiceAt(int entry, const QStringList& options);

    // The open menu, while it is open.
    QMenu* menu() const { return m_menu; }
    void openMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    QStringList m_options;
    std::optional<QString> m_value;
    std::function<void(const std::optional<QString>&)> m_onChanged;
    ElidedLabel* m_text;
    QPointer<QMenu> m_menu;
};

} // namespace pos

#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace pos {

class FormField;

// A labelled text field of a settings card: its help under it until there
// is an error, the error in red with a red outline.
class TextSetting : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool required = false;
        QString help{};
        std::optional<QString> error{};
        bool enabled = true;
        int maxLines = 1;
    };

    TextSetting(const QString& label, const QString& value, std::function<void(const QString&)> onChanged, Options options,
        QWidget* parent = nullptr);
    TextSetting(
        const QString& label, const QString& value, std::function<void(const QString&)> onChanged, QWidget* parent = nullptr) :
        TextSetting(label, value, std::move(onChanged), Options{}, parent)
    {
    }

    void setError(const std::optional<QString>& error);
    std::optional<QString> error() const;
    QString text() const;
    // The edit itself ("textSettingEdit"): a line edit, or a plain text edit
    // for more than one line.
    QWidget* edit() const;

private:
    void restyle();

    FormField* m_field = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
};

} // namespace pos

#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace pos {

class FormError;

// The one decoration of a form's text field or picker: its label, an
// optional hint under it and an optional prefix inside it ("₹ " for money).
struct FieldDecoration {
    QString label;
    QString hint;
    QString prefix;
    // A red " *" after the label.
    bool required = false;
};

FieldDecoration labelled(const QString& label, const QString& hint = {}, const QString& prefix = {});

// Puts a fixed text at the start of a line edit, before what is typed.
void setFieldPrefix(QLineEdit* edit, const QString& prefix);

// A control with its label above, and under it either the hint or, while
// there is one, the error sentence in red.
class FormField : public QWidget {
    Q_OBJECT
public:
    FormField(const FieldDecoration& decoration, QWidget* control, QWidget* parent = nullptr);

    QWidget* control() const { return m_control; }
    void setError(const std::optional<QString>& error);
    // The label as shown: plain, or rich with the red mark when required.
    static QString labelText(const FieldDecoration& decoration);
    std::optional<QString> error() const;

    // The hint shows only while there is no error.
    static bool showsHint(const QString& hint, const std::optional<QString>& error);

private:
    QString m_hint;
    QWidget* m_control;
    QLabel* m_hintLabel;
    FormError* m_error;
};

} // namespace pos

#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pos {

class FormError;

class ActionRunner;
class BusyButton;
class PairingController;

// The code-entry screen of an unpaired (or signed-out) till.
class PairingScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxCodeLength = 12;

    // message replaces the standard subtitle.
    explicit PairingScreen(
        std::shared_ptr<PairingController> controller, std::optional<QString> message = std::nullopt, QWidget* parent = nullptr);

    // Keeps ASCII letters, digits, space and hyphen, at most 12 of them.
    static QString filterCode(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void submit();

    std::shared_ptr<PairingController> m_controller;
    // Pairing and the wipe it may ask for, one at a time, shown on Pair.
    ActionRunner* m_runner;
    QLineEdit* m_code;
    FormError* m_error;
    BusyButton* m_pair;
    QWidget* m_loss;
    QLabel* m_lossText;
    QPushButton* m_lossKeep;
    QPushButton* m_lossWipe;
};

} // namespace pos

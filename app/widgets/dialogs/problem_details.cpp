/*
 * Shows a technical detail text in a box that folds open and shut, with a button that copies it.
 * The state is two flags, m_expanded and m_copied: toggle() and copy() change them, then refresh()
 * redraws icons, label and box from them. fitBox() sets the open box's height from the wrapped
 * text, and runs again on each resize because the width decides the wrapping.
 */
#include "widgets/dialogs/problem_details.h"

#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/brand_x.h"
#include "theme/text_style.h"
#include "widgets/controls/bare_layout.h"
#include "widgets/controls/flow_layout.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

namespace pos {

ProblemDetails::ProblemDetails(const QString& detail, QWidget* parent) :
    QWidget(parent),
    m_detail(detail),
    m_toggle(new QToolButton(this)),
    m_copy(new QToolButton(this)),
    m_box(new QFrame(this)),
    m_text(new QTextEdit(m_box))
{
    setObjectName(QStringLiteral("problemDetails"));
    // Maximum makes the size hint the upper limit in height, so a layout with space to spare does
    // not stretch the folded widget.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = bareColumn(this, 6);

    auto* buttons = new QWidget(this);
    auto* flow = new FlowLayout(8, 4, buttons);
    for (QToolButton* button : {m_toggle, m_copy}) {
        button->setProperty("role", "textButton");
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCursor(Qt::PointingHandCursor);
        flow->addWidget(button);
    }
    m_toggle->setObjectName(QStringLiteral("problemDetailsToggle"));
    m_toggle->setText(QStringLiteral("Details for your developer"));
    m_toggle->setIconSize(QSize(18, 18));
    m_copy->setObjectName(QStringLiteral("problemDetailsCopy"));
    m_copy->setIconSize(QSize(16, 16));
    column->addWidget(buttons, 0, Qt::AlignLeft);

    m_box->setObjectName(QStringLiteral("problemDetailsBox"));
    m_box->setProperty("role", "detailBox");
    m_box->setMaximumHeight(maxBoxHeight);
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    m_text->setObjectName(QStringLiteral("problemDetailsText"));
    m_text->setReadOnly(true);
    // Set after setReadOnly, which replaces the interaction flags with its own; the keyboard
    // selection would be lost the other way round.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long lines wrap at the box's width, so only the height has to be fitted or scrolled.
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    m_text->setFont(mono);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Text, AppColors::secondaryText());
    m_text->setPalette(palette);
    // Taken as plain text, so any markup in the detail shows as written.
    m_text->setPlainText(detail);
    boxLayout->addWidget(m_text);
    column->addWidget(m_box);

    connect(m_toggle, &QToolButton::clicked, this, &ProblemDetails::toggle);
    connect(m_copy, &QToolButton::clicked, this, &ProblemDetails::copy);
    refresh();
    // The icons are tinted with the brand's primary colour when made, so a change of brand needs
    // new ones.
    followBrand(this, [this](const BrandColors&) { refresh(); });
}

void ProblemDetails::toggle()
{
    m_expanded = !m_expanded;
    refresh();
}

void ProblemDetails::copy()
{
    // Setting the clipboard is synchronous here; the guard keeps the rule
    // that a closed fold is not touched should that ever change.
    QPointer<ProblemDetails> self(this);
    // Copies the whole detail, whatever is selected in the box and even while it is folded.
    QGuiApplication::clipboard()->setText(m_detail);
    if (self) {
        // Nothing here sets this back, so the button goes on reading "Copied", also after folding.
        m_copied = true;
        refresh();
    }
}

void ProblemDetails::refresh()
{
    const QColor primary = BrandX::brand(this).primary;
    m_toggle->setIcon(tintedIcon(appIcon(m_expanded ? AppIcon::chevronUp : AppIcon::chevronDown), primary, 18));
    m_copy->setIcon(tintedIcon(appIcon(m_copied ? AppIcon::check : AppIcon::copy), primary, 16));
    m_copy->setText(m_copied ? QStringLiteral("Copied") : QStringLiteral("Copy"));
    // Shown before fitting, and fitBox() leaves a folded box alone.
    m_box->setVisible(m_expanded);
    fitBox();
}

void ProblemDetails::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fitting changes the height and may bring another resize, but the same width gives the same
    // height, so it settles.
    fitBox();
}

// As tall as the detail needs, never past the cap; longer text scrolls.
void ProblemDetails::fitBox()
{
    if (!m_expanded) {
        // A folded box takes no height; refresh() fits it when it opens.
        return;
    }
    // The 2 is the box layout's margin of 1 on either side. At least 50 is kept, so a widget not
    // yet laid out does not give a zero or negative wrap width.
    const int textWidth = qMax(50, width() - 2 - m_text->contentsMargins().left() - m_text->contentsMargins().right());
    // Must come before the document's size is read, since its height follows from this width.
    m_text->document()->setTextWidth(textWidth);
    // Rounded up so that the last line is not cut: a text 57.6 high with no frame wants 58 + 2 =
    // 60.
    const int wanted = qCeil(m_text->document()->size().height()) + 2 + m_text->frameWidth() * 2;
    m_box->setFixedHeight(qMin(wanted, maxBoxHeight));
}

} // namespace pos

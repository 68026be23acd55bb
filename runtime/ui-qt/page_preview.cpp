/*
 * Builds the page preview dialog: a button row over a scroll area that holds one PageView, which
 * draws the current page file through PageDrawing on white paper. showPage is the one path for
 * changing page, used by the buttons, the spin box and the Page Up and Page Down shortcuts. It
 * loads the file, sets the spin box without re-entering itself, enables the buttons and calls fit.
 * fit sizes the view from the page's natural size and the chosen zoom, and the viewport's resize
 * filter refits only in page-width mode. "&Imprimir" accepts and "&Cerrar" rejects, and
 * openPagePreview passes the dialog's bool on to the callback.
 */
#include "runtime/ui-qt/page_preview.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "runtime/ui-qt/page_drawing.h"
#include "runtime/ui-qt/standard_dialogs.h"

namespace zev {
namespace {

// Zero is no percentage, so it can share the combo box's item data with the real zooms; zoom()
// returns it and fit() tests for it.
constexpr int kPageWidth = 0;  // the zoom that fits the page's width into the view
constexpr std::array<int, 6> kZooms = {kPageWidth, 50, 75, 100, 200, 300};
// The dialog opens at this percentage of its screen's available size.
constexpr int kScreenPercent = 80;
constexpr int kMargin = 12;  // pixels of the view's background around the page

QString zoomText(int zoom) {
    return zoom == kPageWidth ? QStringLiteral("Ancho de página")
                              : QStringLiteral("%1 %").arg(zoom);
}

QPushButton* button(const QString& text, QWidget& holder, QHBoxLayout& row) {
    auto* made = new QPushButton(text, &holder);
    made->setAutoDefault(false);  // Enter in the page number must not print or close
    row.addWidget(made);
    return made;
}

}  // namespace

// One page, drawn at whatever size it is given, on white paper.
class PageView : public QWidget {
public:
    PageView() {
        setObjectName(QStringLiteral("pagina"));
        setFocusPolicy(Qt::StrongFocus);
    }

    // A new PageDrawing is made on every call; one for an unreadable file reports it through
    // isValid, and paintEvent then shows the message instead of the page.
    void show(const std::string& file, int number, int count) {
        drawing_ = std::make_unique<PageDrawing>(QString::fromStdString(file));
        number_ = number;
        setAccessibleName(QStringLiteral("Página %1 de %2").arg(number).arg(count));
        update();
    }
    bool drawable() const { return drawing_ && drawing_->isValid(); }
    // The page's own size; a sheet of A4 at 72 to the inch for one that cannot be drawn.
    QSize natural() const { return drawable() ? drawing_->size().toSize() : QSize(595, 842); }

protected:
    // Draws into the widget's whole rectangle; fit() gives the widget the page's proportions, and
    // that is what keeps the drawing undistorted.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (drawable()) {
            drawing_->draw(painter, QRectF(rect()));
        } else {
            painter.drawText(rect(), Qt::AlignCenter,
                             QStringLiteral("No se puede mostrar la página %1").arg(number_));
        }
    }

private:
    std::unique_ptr<PageDrawing> drawing_;
    int number_ = 0;
};

// page_ starts at 0, which no page has, so showPage(1) at the end always shows the first page.
// With no pages showPage returns at once and the view paints its message for page 0.
PagePreviewDialog::PagePreviewDialog(const PagePreview& preview, QWidget* parent)
    : QDialog(parent), files_(preview.pages), view_(new PageView), scroll_(new QScrollArea) {
    setWindowTitle(QString::fromStdString(preview.title.empty() ? "Vista previa" : preview.title));
    scroll_->setObjectName(QStringLiteral("paginas"));
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setWidget(view_);
    // In page-width mode the page is refitted whenever the viewport changes width, as when the
    // dialog is resized or a scroll bar comes or goes.
    scroll_->viewport()->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(makeButtons(preview.zoom));
    column->addWidget(scroll_, 1);
    // Without a parent the primary screen is used; with no screen at all the dialog keeps Qt's
    // default size.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        resize(screen->availableSize() * kScreenPercent / 100);
    }
    auto* down = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(down, &QShortcut::activated, this, [this] { showPage(page_ + 1); });
    auto* up = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(up, &QShortcut::activated, this, [this] { showPage(page_ - 1); });
    showPage(1);
}

PagePreviewDialog::~PagePreviewDialog() = default;

QWidget* PagePreviewDialog::makeButtons(int zoom) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    connect(button(QStringLiteral("&Imprimir"), *bar, *row), &QPushButton::clicked, this,
            &QDialog::accept);
    previous_ = button(QStringLiteral("&Anterior"), *bar, *row);
    connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    next_ = button(QStringLiteral("&Siguiente"), *bar, *row);
    connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });

    auto* numberLabel = new QLabel(QStringLiteral("&Página:"), bar);
    number_ = new QSpinBox(bar);
    number_->setObjectName(QStringLiteral("numeroPagina"));
    // An empty list gives the range 0 to 0, so the spin box still has a value it can hold.
    number_->setRange(files_.empty() ? 0 : 1, static_cast<int>(files_.size()));
    numberLabel->setBuddy(number_);
    count_ = new QLabel(QStringLiteral("de %1").arg(files_.size()), bar);
    // showPage blocks this signal while it sets the value itself, so the spin box does not call it
    // a second time.
    connect(number_, &QSpinBox::valueChanged, this, &PagePreviewDialog::showPage);

    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), bar);
    zoom_ = new QComboBox(bar);
    zoom_->setObjectName(QStringLiteral("zoom"));
    zoomLabel->setBuddy(zoom_);
    for (const int choice : kZooms) {
        zoom_->addItem(zoomText(choice), choice);
    }
    // Only a positive zoom missing from the list is added, such as 150; a negative one is not.
    if (zoom_->findData(zoom) < 0 && zoom > 0) {
        zoom_->addItem(zoomText(zoom), zoom);  // a zoom the procedure asked for, not on the list
    }
    // findData gives -1 for a zoom not found, and the larger index wins: 150, added at index 6,
    // gives max(6, 3) = 6, and -5 gives max(-1, 3) = 3, the index of 100 %.
    zoom_->setCurrentIndex(std::max(zoom_->findData(zoom), zoom_->findData(100)));
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { fit(); });

    for (QWidget* part : {static_cast<QWidget*>(numberLabel), static_cast<QWidget*>(number_),
                          static_cast<QWidget*>(count_), static_cast<QWidget*>(zoomLabel),
                          static_cast<QWidget*>(zoom_)}) {
        row->addWidget(part);
    }
    row->addStretch(1);
    connect(button(QStringLiteral("&Cerrar"), *bar, *row), &QPushButton::clicked, this,
            &QDialog::reject);
    return bar;
}

int PagePreviewDialog::zoom() const {
    return zoom_->currentData().toInt();
}

void PagePreviewDialog::showPage(int page) {
    const int count = static_cast<int>(files_.size());
    // Ignoring pages out of range is what makes Page Up on the first page and Page Down on the
    // last do nothing.
    if (page < 1 || page > count || page == page_) {
        return;
    }
    page_ = page;
    view_->show(files_[static_cast<std::size_t>(page - 1)], page, count);
    const QSignalBlocker quiet(number_);
    number_->setValue(page);
    previous_->setEnabled(page > 1);
    next_->setEnabled(page < count);
    // Each new page starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
    fit();
}

// The page at its zoom, or as wide as the view with its proportions.
void PagePreviewDialog::fit() {
    const QSize natural = view_->natural();
    if (zoom() != kPageWidth) {
        // Scales both sides by the percentage: a 595 × 842 page at 200 % becomes 1190 × 1684.
        view_->resize(natural * zoom() / 100);
        return;
    }
    // The viewport's width less the margin on both sides, at least 1; a 619-pixel viewport gives
    // 595, so a 595 × 842 page stays 595 × 842. The height keeps the proportions, and the max
    // guards a page width of 0.
    const int width = std::max(1, scroll_->viewport()->width() - 2 * kMargin);
    view_->resize(width, natural.height() * width / std::max(1, natural.width()));
}

bool PagePreviewDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom() == kPageWidth) {
        fit();
    }
    // The event is still passed on, so the viewport handles its resize as usual.
    return QDialog::eventFilter(watched, event);
}

QDialog* openPagePreview(const PagePreview& preview, QWidget* parent,
                         std::function<void(bool)> answer) {
    return openAndAnswer(
        new PagePreviewDialog(preview, parent),
        [answer = std::move(answer)](const PagePreviewDialog&, bool print) { answer(print); });
}

}  // namespace zev

#pragma once
// One page file (an SVG drawing) as the preview shows it and the printer prints it.
//
// Its texts must stay text on paper and in a PDF file, where a person searches and copies them,
// and Qt's SVG renderer draws every text as outlines. So the plain texts (a <text> element right
// inside the root element, holding characters only, placed by one x and one y and styled by
// presentation attributes: font-family, font-size in pixels, font-weight, font-style, fill,
// text-anchor) are drawn here as text, and the SVG renderer draws the rest of the page. A text
// that is not plain, or any page with a style sheet, is left to the renderer as it is.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace zev {

class PageDrawing {
public:
    explicit PageDrawing(const QString& file);
    ~PageDrawing();
    PageDrawing(const PageDrawing&) = delete;
    PageDrawing& operator=(const PageDrawing&) = delete;

    // False for a file that is missing or no drawing with a size.
    bool isValid() const;
    // Its own size in pixels.
    QSizeF size() const;
    // Fills `target` (keep the page's proportions in it).
    void draw(QPainter& painter, const QRectF& target) const;

    struct Text {
        QPointF at;  // the baseline's anchor, in the page's own units
        QString text;
        QFont font;        // at kTextPixels
        qreal size = 0;    // in the page's units
        QColor fill;       // invalid: not painted
        qreal anchor = 0;  // 0 start, 0.5 middle, 1 end
    };

private:
    std::unique_ptr<QSvgRenderer> rest_;  // the page without its plain texts
    std::vector<Text> texts_;
};

}  // namespace zev

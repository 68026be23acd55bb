/*
 * Draws an SVG page whose simple texts are laid out by QPainter rather than by the SVG renderer.
 * The constructor parses the file once with readTexts, keeping each top-level <text> whose
 * attributes and content this drawer handles. It then gives the renderer a copy of the document
 * with exactly those elements removed. withoutPlainTexts depends on readTexts producing one entry
 * per top-level <text>, in the same order. draw() renders the rest into the target, maps the view
 * box onto the target, and paints each kept text with a font laid out at kTextPixels and scaled to
 * the text's own size.
 */
#include "runtime/ui-qt/page_drawing.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <array>
#include <optional>

namespace zev {
namespace {

// Texts are laid out at this size and scaled to theirs, so small and fractional sizes keep their
// exact widths.
constexpr int kTextPixels = 100;

// The presentation attributes a plain text may carry, and inherit from the root element.
constexpr std::array<QStringView, 6> kStyles = {u"font-family", u"font-size", u"font-weight",
                                                u"font-style",  u"fill",      u"text-anchor"};

bool isStyle(QStringView name) {
    // The comparison is exact and case-sensitive.
    return std::find(kStyles.begin(), kStyles.end(), name) != kStyles.end();
}

std::optional<qreal> number(QStringView text) {
    bool ok = false;
    const qreal value = text.trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<qreal> pixels(QStringView text) {
    QStringView trimmed = text.trimmed();
    if (trimmed.endsWith(u"px")) {
        // Only a "px" suffix is stripped. A size such as "12pt" fails to parse, and the text is
        // left to the renderer.
        trimmed.chop(2);
    }
    return number(trimmed);
}

QFont::Weight weightOf(QStringView weight) {
    if (weight == u"bold" || weight == u"bolder") {
        return QFont::Bold;
    }
    const auto value = number(weight);
    // A numeric weight is cast as given, so "700" becomes weight 700. A word other than bold or
    // bolder, such as "normal" or "lighter", gives Normal.
    return value ? static_cast<QFont::Weight>(static_cast<int>(*value)) : QFont::Normal;
}

using Attributes = std::vector<std::pair<QString, QString>>;

QString valueOf(const Attributes& attributes, QStringView name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// A plain text from its attributes (the root's styles first, its own after) and characters;
// nullopt when some attribute asks for more than this drawer does.
std::optional<PageDrawing::Text> plainText(const Attributes& attributes, const QString& text) {
    for (const auto& [name, value] : attributes) {
        // Any other attribute, such as transform, class, style or dx, sends the whole text to the
        // renderer.
        if (name != u"x" && name != u"y" && name != u"id" && !isStyle(name)) {
            return std::nullopt;
        }
    }
    const auto x = number(valueOf(attributes, u"x"));
    const auto y = number(valueOf(attributes, u"y"));
    const auto size = pixels(valueOf(attributes, u"font-size"));
    // Both coordinates and a positive size are required, so a text that has no font-size, on
    // itself or on the root, is never drawn here.
    if (!x || !y || !size || *size <= 0) {
        return std::nullopt;
    }
    PageDrawing::Text made;
    made.at = {*x, *y};
    // Runs of whitespace, including line breaks, collapse to single spaces, and leading and
    // trailing whitespace is dropped.
    made.text = text.simplified();
    made.size = *size;
    const QString family = valueOf(attributes, u"font-family");
    if (!family.isEmpty()) {
        // Only the first family of a list is used, with its single quotes removed: "'A B',
        // sans-serif" gives "A B".
        made.font.setFamilies({family.split(u',').front().trimmed().remove(u'\'')});
    }
    made.font.setPixelSize(kTextPixels);
    made.font.setHintingPreference(QFont::PreferNoHinting);
    made.font.setWeight(weightOf(valueOf(attributes, u"font-weight")));
    made.font.setItalic(valueOf(attributes, u"font-style") == u"italic");
    const QString fill = valueOf(attributes, u"fill");
    made.fill = fill.isEmpty() ? QColor(Qt::black) : QColor::fromString(fill);  // "none" invalid
    const QString anchor = valueOf(attributes, u"text-anchor");
    // The anchor is the fraction of the text's width that is drawn left of x: 0.5 for middle, 1.0
    // for end, 0 otherwise.
    made.anchor = anchor == u"middle" ? 0.5 : anchor == u"end" ? 1.0 : 0.0;
    return made;
}

Attributes attributesOf(const QXmlStreamReader& reader) {
    Attributes attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        attributes.emplace_back(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    return attributes;
}

// The characters of the <text> element the reader is at, read to its end; nullopt when it
// holds more than characters.
std::optional<QString> charactersOf(QXmlStreamReader& reader) {
    QString text;
    bool onlyCharacters = true;
    // Depth counts from the <text> start tag: nested tags move it up and down. The loop stops at
    // the matching end tag, leaving the reader on it.
    for (int depth = 1; depth > 0 && !reader.atEnd();) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            onlyCharacters = false;
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters()) {
            text += reader.text();
        }
    }
    // A <tspan> or any other child element makes the text not plain, yet the reader has still
    // moved past all of it.
    return onlyCharacters ? std::optional(text) : std::nullopt;
}

// Each <text> right inside the root element, in order: the text when it is plain.
std::vector<std::optional<PageDrawing::Text>> readTexts(const QByteArray& document) {
    std::vector<std::optional<PageDrawing::Text>> texts;
    QXmlStreamReader reader(document);
    Attributes rootStyles;
    // A <style> element anywhere, or a style attribute on the root, can restyle texts in ways this
    // code does not read, so then no text is taken as plain.
    bool styleSheet = document.contains("<style");
    int depth = 0;
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid) {
        // The start element at depth 0 is the root, and its recognised style attributes are placed
        // before each text's own attributes.
        if (reader.isStartElement() && depth == 0) {
            for (const auto& attribute : attributesOf(reader)) {
                styleSheet = styleSheet || attribute.first == u"style";
                if (isStyle(attribute.first)) {
                    rootStyles.push_back(attribute);
                }
            }
        }
        if (reader.isStartElement() && depth == 1 && reader.name() == u"text") {
            Attributes attributes = rootStyles;
            const Attributes own = attributesOf(reader);
            attributes.insert(attributes.end(), own.begin(), own.end());
            const auto characters = charactersOf(reader);
            texts.push_back(characters && !styleSheet ? plainText(attributes, *characters)
                                                      : std::nullopt);
            // The depth update is skipped because charactersOf has already consumed this text's
            // end tag.
            continue;
        }
        depth += reader.isStartElement() ? 1 : reader.isEndElement() ? -1 : 0;
    }
    // When the XML is malformed, no text is taken out, and the constructor passes the document to
    // the renderer unchanged.
    if (reader.hasError()) {
        texts.clear();  // the renderer says what it makes of the document
    }
    return texts;
}

// The document without the plain texts, which are drawn apart.
QByteArray withoutPlainTexts(const QByteArray& document,
                             const std::vector<std::optional<PageDrawing::Text>>& texts) {
    QByteArray rest;
    QXmlStreamReader reader(document);
    QXmlStreamWriter copy(&rest);
    std::size_t text = 0;
    int depth = 0;
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid) {
        if (reader.isStartElement() && depth == 1 && reader.name() == u"text" &&
            text < texts.size() && texts[text++]) {
            charactersOf(reader);  // skipped
            continue;
        }
        depth += reader.isStartElement() ? 1 : reader.isEndElement() ? -1 : 0;
        copy.writeCurrentToken(reader);
    }
    return rest;
}

}  // namespace

PageDrawing::PageDrawing(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray document = in.readAll();
    const auto texts = readTexts(document);
    for (const auto& text : texts) {
        if (text) {
            texts_.push_back(*text);
        }
    }
    // Without any plain text, the original bytes go to the renderer rather than a rewritten copy.
    rest_ = std::make_unique<QSvgRenderer>(texts_.empty() ? document
                                                          : withoutPlainTexts(document, texts));
}

PageDrawing::~PageDrawing() = default;

bool PageDrawing::isValid() const {
    // A document without a usable default size counts as invalid, so size() is empty and draw()
    // does nothing.
    return rest_ && rest_->isValid() && !rest_->defaultSize().isEmpty();
}

QSizeF PageDrawing::size() const {
    return isValid() ? QSizeF(rest_->defaultSize()) : QSizeF();
}

void PageDrawing::draw(QPainter& painter, const QRectF& target) const {
    if (!isValid()) {
        return;
    }
    rest_->render(&painter, target);
    const QRectF box = rest_->viewBoxF();
    // With an empty view box, the text coordinates cannot be mapped onto the target, so only the
    // renderer's part is drawn.
    if (box.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(target.topLeft());
    // For example, a view box of 0 0 200 100 drawn into a 400x200 target scales by 2 both ways, so
    // a text at (10, 50) lands at (20, 100) from the target's top-left corner.
    painter.scale(target.width() / box.width(), target.height() / box.height());
    painter.translate(-box.topLeft());
    for (const Text& text : texts_) {
        if (!text.fill.isValid() || text.text.isEmpty()) {
            continue;
        }
        painter.save();
        painter.translate(text.at);
        // For example, a size of 12 scales by 0.12, so the 100-pixel font is drawn 12 view-box
        // units high.
        painter.scale(text.size / kTextPixels, text.size / kTextPixels);
        painter.setFont(text.font);
        painter.setPen(text.fill);
        // The width is measured at the 100-pixel layout size, in the same units as the scaled
        // coordinates it is used in.
        const qreal width = QFontMetricsF(text.font, painter.device()).horizontalAdvance(text.text);
        // The y value of 0 is the baseline, as in SVG. A middle-anchored text 300 units wide
        // starts 150 units left of its x.
        painter.drawText(QPointF(-text.anchor * width, 0), text.text);
        painter.restore();
    }
    painter.restore();
}

}  // namespace zev

/*
 * Resolves image names to a file or compiled-in resource path and turns those into pixmaps and
 * icons. findImage is the one lookup that both imagePixmap and imageIcon start from. Whether the
 * resolved path begins with ":/" decides caching: only compiled-in images go into QPixmapCache,
 * keyed by path, size and mode, or into the static icon table. A path the reader reports as SVG is
 * rendered at the requested size; any other image is loaded and scaled smoothly.
 */
#include "runtime/ui-qt/image_files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <array>
#include <cstdlib>

namespace zev {
namespace {

// Tried in this order, so a stem that has both an .svg and a .png resolves to the .svg.
constexpr std::array<const char*, 4> kEndings = {".svg", ".png", ".jpg", ".ico"};

QString firstExisting(const QString& base) {
    for (const char* ending : kEndings) {
        const QString candidate = base + QLatin1String(ending);
        if (QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

QPixmap renderedSvg(const QString& path, QSize size, Qt::AspectRatioMode mode) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    // The mode is applied to the drawing's own size, so a 48x24 drawing asked for at 24x24 with
    // Qt::KeepAspectRatio becomes 24x12, and the pixmap takes that size rather than the one asked
    // for.
    const QSize drawn = renderer.defaultSize().scaled(size, mode);
    QPixmap pixmap(drawn);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// An image of the program's own, which no one changes while it runs.
bool isCompiledIn(const QString& path) {
    return path.startsWith(QLatin1String(":/"));
}

}  // namespace

QString findImage(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    QString named = QString::fromStdString(name);
    // A name with a slash is returned only when it is an existing regular file; neither the
    // resources nor the images folder are searched.
    if (named.contains(QLatin1Char('/'))) {
        return QFileInfo(named).isFile() ? named : QString();
    }
    if (named.startsWith(QLatin1Char('~'))) {
        named.remove(0, 1);
    }
    const QFileInfo given(named);
    // Only the last ending is dropped: "fondo-sw-1.0.jpg" gives the stem "fondo-sw-1.0", so
    // ":/images/fondo-sw-1.0.svg" is the first path tried.
    const QString stem = given.completeBaseName();
    // Procedures name files as a case-blind file system let them; ours are in lower case.
    for (const QString& compiled : {stem, stem.toLower()}) {
        if (QString found = firstExisting(QStringLiteral(":/images/") + compiled);
            !found.isEmpty()) {
            return found;
        }
    }
    const char* folder = std::getenv("ZEV_IMAGES_DIR");
    if (folder == nullptr || *folder == '\0') {
        return {};
    }
    const QDir images(QString::fromLocal8Bit(folder));
    // Inside the folder, the name with its own ending is tried before the stem with each ending of
    // kEndings.
    if (const QString asGiven = images.filePath(given.fileName()); QFileInfo::exists(asGiven)) {
        return asGiven;
    }
    return firstExisting(images.filePath(stem));
}

QPixmap imagePixmap(const std::string& name, QSize size, Qt::AspectRatioMode mode) {
    const QString path = findImage(name);
    if (path.isEmpty() || size.isEmpty()) {
        return {};
    }
    // The program's own images never change while it runs: each is drawn once at each size.
    const bool compiledIn = isCompiledIn(path);
    // For example, a 24x24 request for ":/images/azul-24.svg" is keyed as
    // "zev|:/images/azul-24.svg|24x24|" followed by the mode's enum number, so each size and mode
    // is cached apart.
    const QString key = QStringLiteral("zev|%1|%2x%3|%4")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(static_cast<int>(mode));
    QPixmap pixmap;
    if (compiledIn && QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    // Drawings are drawn at the size asked, so they stay sharp.
    if (QImageReader(path).format().startsWith("svg")) {
        pixmap = renderedSvg(path, size, mode);
    } else if (const QPixmap original(path); !original.isNull()) {
        pixmap = original.scaled(size, mode, Qt::SmoothTransformation);
    }
    if (compiledIn && !pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

QIcon imageIcon(const std::string& name) {
    const QString path = findImage(name);
    if (path.isEmpty()) {
        return {};
    }
    if (!isCompiledIn(path)) {
        return QIcon(path);
    }
    // Read once: every window's buttons share it.
    static QHash<QString, QIcon> icons;
    auto icon = icons.find(path);
    if (icon == icons.end()) {
        // Once added, an entry is never removed, so the table holds each distinct compiled-in path
        // that has been asked for.
        icon = icons.insert(path, QIcon(path));
    }
    return *icon;
}

}  // namespace zev

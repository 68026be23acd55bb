#pragma once
// The images windows show: a file by its path (an attachment, a company's logo), or one of the
// program's pictures and icons by the name the procedures give it ("azul-24.ico",
// "fondo-sw-1.0.jpg", "~total.ico"; a leading "~" marks an image compiled into the program). A
// name with a folder is that file and nothing else. A name without one is looked for by its stem
// among the images compiled into the program (":/images/<stem>" with .svg, .png, .jpg or .ico),
// then in the folder named by the environment variable ZEV_IMAGES_DIR (the name as given first,
// then its stem with those endings). Our own images are SVG drawings, rendered at the size they
// are shown, once for each size, and read once as icons; files are read by their content,
// whatever their names' endings, each time they are shown, since they may change.
//
// On the GUI thread only.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <string>

namespace zev {

// The window icon when a description names none.
inline constexpr const char* kProgramIcon = "azul-24.ico";

// The file or resource path of an image; empty when there is none of that name.
QString findImage(const std::string& name);
// The image rendered into `size` as `mode` says; a null pixmap when there is none.
QPixmap imagePixmap(const std::string& name, QSize size, Qt::AspectRatioMode mode);
// A null icon when there is none.
QIcon imageIcon(const std::string& name);

}  // namespace zev

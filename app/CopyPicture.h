#pragma once
// The picture of the copy buttons: the desktop theme's "edit-copy" icon where the theme has one,
// else two overlapping written sheets drawn here.

#include <QIcon>
#include <QImage>

// The drawn picture, 16 x 16 pixels on a transparent ground.
QImage DrawCopyPicture();

QIcon CopyIcon();

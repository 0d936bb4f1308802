#pragma once

#include <QImage>

// Quillbox's logo, `size` pixels square: a quill over an open box on a
// rounded tile. The window icon and the icons of the desktop's theme.
QImage QuillboxLogo(int size);

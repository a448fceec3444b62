#pragma once

namespace lumieno {

// What assistive technology sees of the game's own widgets beyond what Qt
// gives them: the text box (MessageTextView) is a read-only text holding the
// page, the title screen's pictures (PictureButton) are buttons that can be
// pressed, the reader's menu (MenuView) is a dialog of buttons over the game
// window. Their names are set where they are made. Installed once.
void installAccessibleWidgets();

} // namespace lumieno

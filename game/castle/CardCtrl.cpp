/*
 * Fills a card in one call: the type selects one of the card's own background paths, and an
 * unlinked picture or text is skipped without stopping the others.
 */
#include "game/castle/CardCtrl.h"

const std::string& CardCtrl::BackgroundFor(const CardCtrl& card, int type) {
    switch (type) {
        case 1:
            return card.mBlueBg;
        case 2:
            return card.mYellowBg;
        case 3:
            return card.mPupureBg;
        default:
            return card.mGreenBg;
    }
}

void CardCtrl::Init(std::string charImg, int type, int value) {
    if (mbgImg) mbgImg->sprite = BackgroundFor(*this, type);
    if (mCharImg) mCharImg->sprite = std::move(charImg);
    if (mValueTxt) mValueTxt->set_text(std::to_string(value));
}

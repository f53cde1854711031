#include "data/world/SideArrowScreen.h"

void SideArrowScreen::Active(bool status) {
    if (status == active) return;
    transform().SetLocalScale(engine::Vec3(status ? 1.0f : 0.0f));
    active = status;
}

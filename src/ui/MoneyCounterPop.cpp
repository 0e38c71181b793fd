#include "ui/MoneyCounterPop.h"

#include "core/PersistData.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

void MoneyCounterPop::OnEnable() {
    _last = PersistData::Instance().Money;
}

void MoneyCounterPop::LateUpdate() {
    const float now = PersistData::Instance().Money;
    const bool grew = now > _last;
    _last = now;
    if (!grew) return;
    Transform* coin = transform();
    Tweens::Kill(coin, true); // back at rest before the next pop measures from it
    Tweens::PunchScale(coin, Vector3(PopScale), PopSeconds, 2, 0.5f);
}

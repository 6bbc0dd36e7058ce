#pragma once
// What the results screen asks of the level's clock (the gameplay countdown is one): start it
// again from a number of seconds. Lets the results screen sit below the gameplay components.
#include "runtime/core/Component.h"

class LevelTimer : public qt::Component {
public:
    virtual void startTimer(float from) = 0;
};

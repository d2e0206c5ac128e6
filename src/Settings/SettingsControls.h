#pragma once

#include "Core/KitSwitch.h"

#include <QObject>

// A switch bound both ways to a Bool property of `model`: flipping it assigns the property, and a
// change of the property from anywhere moves the switch (without assigning it back).
// (The change signal may be declared by a base of the model, as KitPreferences declares three.)
template <class Model, class Base>
KitSwitch* boundSwitch(QObject* context, Model& model, bool (Model::*get)() const, void (Model::*set)(bool),
                       void (Base::*changed)())
{
    auto* s = new KitSwitch;
    s->setCheckedSilently((model.*get)());
    QObject::connect(s, &QAbstractButton::toggled, context, [&model, set](bool on) { (model.*set)(on); });
    QObject::connect(&model, changed, s, [s, &model, get] { s->setCheckedSilently((model.*get)()); });
    return s;
}

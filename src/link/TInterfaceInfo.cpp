/*
 * Supplies the link panel's hint and initial captions, translated in the TInterfaceInfo context on
 * each call.
 */
#include "TInterfaceInfo.h"

#include <QCoreApplication>

QString TInterfaceInfo::HintText() {
    return QCoreApplication::translate("TInterfaceInfo", "Aktivieren mit Doppelklick");
}

QString TInterfaceInfo::InitialText() {
    return QCoreApplication::translate("TInterfaceInfo", "Interface ?");
}

/*
 * Passes entity updates on to visit(); the conversion to ServerMessage needs the full class
 * definition included here.
 */
#include "messages/MessageVisitor.h"

#include "messages/EntityUpdateMessage.h"

void MessageVisitor::visitUpdate(const EntityUpdateMessage& update) { visit(update); }

/*
 * Empty default bodies: a run whose delegate overrides neither completes, returning 1 unless
 * cancelled.
 */
#include "common/ui/MessageWindowWorkerArgument.h"

void IMessageWindowDelegate::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument*)
{
}

void IMessageWindowDelegate::messageWindowDidCancel(MessageWindowController*, MessageWindowWorkerArgument*)
{
}

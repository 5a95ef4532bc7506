/*
 * Registers the edit view and describes the movie layout project to its base: the constructor
 * passes the launch form, names and icon, and newAddOnDataManager() supplies a new model owned by
 * the caller.
 */
#include "addons/movielayoutprint/MovieLayoutPrintEditView.h"

#include "addons/movielayoutprint/MovieLayoutPrintDataManager.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieLayoutPrintEditView, EditViewBase)

MovieLayoutPrintEditView::MovieLayoutPrintEditView()
    : PrintAddOnEditView({ LaunchForm::Short, QStringLiteral("ZUL_WorkShop_MovieLayoutPrint:"), {}, "MovieLayoutPrint.srv", "LaunchWS04", nullptr,
                           QStringLiteral("GlobalMenu_Icon_MovieLayoutPrint"), QStringLiteral("MovieLayoutPrintEditView"), true })
{
}

std::unique_ptr<EditDataManagerBase> MovieLayoutPrintEditView::newAddOnDataManager()
{
    return std::make_unique<MovieLayoutPrintDataManager>();
}

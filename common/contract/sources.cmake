target_sources(kslmqcommon PRIVATE
  contract/AddOnEntryData.cpp contract/AppAssociation.cpp contract/ExecOptions.cpp contract/AddOnMain.cpp
  contract/AddOnMainIF.cpp contract/UnitAssociation.cpp contract/Unit.cpp contract/ProjectAction.cpp
  contract/LiaisonAction.cpp contract/AddOnEntry.cpp contract/ActionControl.cpp contract/AddOnMainBasic.cpp
  contract/AddOnView.cpp contract/ExecAddOnBase.cpp contract/DiraVudeGlobalMenuNodeInfo.cpp
  contract/PlaceHolderView.cpp contract/HitTestThroughPlaceHolderView.cpp contract/GradientView.cpp
  contract/ContractInterfaces.cpp
  contract/DetailViewSettings.cpp contract/GXDetailViewHelper.cpp contract/PaperInfo.cpp)

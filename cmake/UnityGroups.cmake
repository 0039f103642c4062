# Made by scripts/unity-groups.py: each unit's sources declare no file-local
# name twice. A source named nowhere here is compiled alone.
set_source_files_properties(
  src/platform/Clock.cpp
  src/platform/Event.cpp
  src/platform/FileSystem.cpp
  src/platform/MessageBox.cpp
  src/platform/Profile.cpp
  src/platform/Random.cpp
  src/platform/ThreadReaper.cpp
  src/platform/WritableDir.cpp
  PROPERTIES UNITY_GROUP vd_platform_0)
set_source_files_properties(
  src/platform/CrashHandler.cpp
  src/platform/HttpDownload.cpp
  src/platform/IcmpPing.cpp
  src/platform/Module.cpp
  src/platform/ProgramDir.cpp
  src/platform/TcpSocket.cpp
  src/platform/WebLink.cpp
  PROPERTIES UNITY_GROUP vd_platform_1)
set_source_files_properties(
  src/engine/FontFaces.cpp
  src/engine/WBitmap.cpp
  src/engine/WCanvas.cpp
  src/engine/WClipboard.cpp
  src/engine/WLine.cpp
  src/engine/WPictureFileJob.cpp
  src/engine/WSprite.cpp
  src/engine/headless/HeadlessBackend.cpp
  PROPERTIES UNITY_GROUP vd_engine_0)
set_source_files_properties(
  src/engine/WAlphaBitmap.cpp
  src/engine/WCanvasCopy.cpp
  src/engine/WCanvasDefer.cpp
  src/engine/WEngine.cpp
  src/engine/WLozenge.cpp
  src/engine/WScreenshot.cpp
  src/engine/WThreadLock.cpp
  PROPERTIES UNITY_GROUP vd_engine_1)
set_source_files_properties(
  src/engine/WApplication.cpp
  src/engine/WCanvasMask.cpp
  src/engine/WFile.cpp
  src/engine/WFont.cpp
  src/engine/WPictureFile.cpp
  src/engine/WSound.cpp
  src/engine/WorkCancel.cpp
  PROPERTIES UNITY_GROUP vd_engine_2)
set_source_files_properties(
  src/core/Audio.cpp
  src/core/Config.cpp
  src/core/IniReader.cpp
  src/core/MissingData.cpp
  src/core/ReadPackFile.cpp
  src/core/TextReader.cpp
  PROPERTIES UNITY_GROUP vd_core_0)
set_source_files_properties(
  src/core/BlockPool.cpp
  src/core/EditFocus.cpp
  src/core/InputState.cpp
  src/core/PooledCanvas.cpp
  src/core/ReplaceText.cpp
  src/core/TextTable.cpp
  PROPERTIES UNITY_GROUP vd_core_1)
set_source_files_properties(
  src/core/Charset.cpp
  src/core/GameFormula.cpp
  src/core/LocalDateTime.cpp
  src/core/RandomTable.cpp
  src/core/ScreenshotName.cpp
  src/core/Utf8.cpp
  PROPERTIES UNITY_GROUP vd_core_2)
set_source_files_properties(
  src/net/BanFilter.cpp
  src/net/NetLink.cpp
  src/net/RecordRing.cpp
  src/net/SendLine.cpp
  src/net/TrafficReplay.cpp
  PROPERTIES UNITY_GROUP vd_net_0)
set_source_files_properties(
  src/net/Cipher.cpp
  src/net/RecordQueue.cpp
  src/net/RsaKey.cpp
  src/net/TrafficRecorder.cpp
  PROPERTIES UNITY_GROUP vd_net_1)
set_source_files_properties(
  src/ui/CaptionLabel.cpp
  src/ui/FieldFit.cpp
  src/ui/KeptDraw.cpp
  src/ui/NoticeBanner.cpp
  src/ui/ScrolledText.cpp
  src/ui/TextLayout.cpp
  src/ui/UiImageButton.cpp
  src/ui/UiTextControl.cpp
  PROPERTIES UNITY_GROUP vd_ui_0)
set_source_files_properties(
  src/ui/ChatBox.cpp
  src/ui/FontCache.cpp
  src/ui/KeptGlyphs.cpp
  src/ui/MenuInputCount.cpp
  src/ui/SpriteData.cpp
  src/ui/TextRenderer.cpp
  src/ui/UiImageButtonBase.cpp
  src/ui/UiTextField.cpp
  PROPERTIES UNITY_GROUP vd_ui_1)
set_source_files_properties(
  src/ui/ChatInput.cpp
  src/ui/FontDesc.cpp
  src/ui/LinkToken.cpp
  src/ui/MenuMessageWnd.cpp
  src/ui/StateButton.cpp
  src/ui/TextShadow.cpp
  src/ui/UiListItem.cpp
  src/ui/UiTextLabel.cpp
  PROPERTIES UNITY_GROUP vd_ui_2)
set_source_files_properties(
  src/ui/ChatLineFeed.cpp
  src/ui/ColorCode.cpp
  src/ui/FrameSprite.cpp
  src/ui/ListCtrl.cpp
  src/ui/TcaAnimation.cpp
  src/ui/TradeGoodsList.cpp
  src/ui/UiListRow.cpp
  src/ui/ViewOrigin.cpp
  PROPERTIES UNITY_GROUP vd_ui_3)
set_source_files_properties(
  src/ui/ChatLineDraw.cpp
  src/ui/ColorPulse.cpp
  src/ui/GlyphEdge.cpp
  src/ui/MemoEdit.cpp
  src/ui/TcbImage.cpp
  src/ui/TreeCtrl.cpp
  src/ui/UiPanel.cpp
  src/ui/WheelScroll.cpp
  PROPERTIES UNITY_GROUP vd_ui_4)
set_source_files_properties(
  src/ui/ChatLineRing.cpp
  src/ui/ControlHolders.cpp
  src/ui/GlyphWalker.cpp
  src/ui/MenuButton.cpp
  src/ui/TcpSpriteSet.cpp
  src/ui/TreeNode.cpp
  src/ui/UiPictureBox.cpp
  src/ui/WordWrap.cpp
  PROPERTIES UNITY_GROUP vd_ui_5)
set_source_files_properties(
  src/ui/DescPopup.cpp
  src/ui/DrawScope.cpp
  src/ui/GrownPicture.cpp
  src/ui/MenuWindow.cpp
  src/ui/TextBox.cpp
  src/ui/UiButton.cpp
  src/ui/UiRowList.cpp
  PROPERTIES UNITY_GROUP vd_ui_6)
set_source_files_properties(
  src/ui/EditBox.cpp
  src/ui/HideableWindow.cpp
  src/ui/PictureButton.cpp
  src/ui/TextButton.cpp
  src/ui/TextColor.cpp
  src/ui/UiComboBox.cpp
  src/ui/UiShadowLabel.cpp
  PROPERTIES UNITY_GROUP vd_ui_7)
set_source_files_properties(
  src/ui/EditBoxElement.cpp
  src/ui/IconListCtrl.cpp
  src/ui/PopupMenu.cpp
  src/ui/ScrollBar.cpp
  src/ui/TextDraw.cpp
  src/ui/UiControl.cpp
  src/ui/UiSharedImageButton.cpp
  PROPERTIES UNITY_GROUP vd_ui_8)
set_source_files_properties(
  src/ui/EmoteIconSet.cpp
  src/ui/ImageButton.cpp
  src/ui/ScrollThumb.cpp
  src/ui/SliderBar.cpp
  src/ui/TextFont.cpp
  src/ui/UiHotKey.cpp
  src/ui/UiSpinBox.cpp
  PROPERTIES UNITY_GROUP vd_ui_9)
set_source_files_properties(
  src/scene/CellHover.cpp
  src/scene/Hover.cpp
  src/scene/HudPanels.cpp
  src/scene/MapWalkerGroup.cpp
  src/scene/PersonPaint.cpp
  src/scene/TeamModel.cpp
  src/scene/WalkDriver.cpp
  src/scene/WinGame.cpp
  PROPERTIES UNITY_GROUP vd_scene_0)
set_source_files_properties(
  src/scene/DescSubject.cpp
  src/scene/GameMap.cpp
  src/scene/HudBars.cpp
  src/scene/MapRenderThread.cpp
  src/scene/Marquee.cpp
  src/scene/PersonScene.cpp
  src/scene/ShortcutBar.cpp
  src/scene/WhisperHistory.cpp
  PROPERTIES UNITY_GROUP vd_scene_1)
set_source_files_properties(
  src/scene/CharOrderTable.cpp
  src/scene/FlyingEffects.cpp
  src/scene/HudCommon.cpp
  src/scene/MapScene.cpp
  src/scene/Minimap.cpp
  src/scene/PersonStatus.cpp
  src/scene/WinGameBars.cpp
  src/scene/WinGameHud.cpp
  PROPERTIES UNITY_GROUP vd_scene_2)
set_source_files_properties(
  src/scene/GameChecks.cpp
  src/scene/GameMapView.cpp
  src/scene/HudTooltip.cpp
  src/scene/OwnedObjects.cpp
  src/scene/ParticleSystem.cpp
  src/scene/PictureCaches.cpp
  src/scene/WinGameHudText.cpp
  src/scene/WinGameMinimap.cpp
  PROPERTIES UNITY_GROUP vd_scene_3)
set_source_files_properties(
  src/scene/DebugOverlay.cpp
  src/scene/GameResources.cpp
  src/scene/ItemIcons.cpp
  src/scene/PathFinder.cpp
  src/scene/PersonImages.cpp
  src/scene/SceneryCache.cpp
  src/scene/ScreenShell.cpp
  src/scene/WindowStack.cpp
  PROPERTIES UNITY_GROUP vd_scene_4)
set_source_files_properties(
  src/scene/GameWindow.cpp
  src/scene/LabelIndex.cpp
  src/scene/MailRecord.cpp
  src/scene/PerformCache.cpp
  src/scene/PersonDraw.cpp
  src/scene/PersonOverhead.cpp
  src/scene/SkillBook.cpp
  PROPERTIES UNITY_GROUP vd_scene_5)
set_source_files_properties(
  src/scene/GameWindowSet.cpp
  src/scene/MapEffectList.cpp
  src/scene/Person.cpp
  src/scene/PersonFigure.cpp
  src/scene/PersonProcess.cpp
  src/scene/RoleAttr.cpp
  src/scene/SkillTables.cpp
  PROPERTIES UNITY_GROUP vd_scene_6)
set_source_files_properties(
  src/scene/AmbientCreatures.cpp
  src/scene/FrameSteps.cpp
  src/scene/GroundTiles.cpp
  src/scene/MapGraph.cpp
  src/scene/PersonActions.cpp
  src/scene/SpeechLayout.cpp
  src/scene/SpriteSetCache.cpp
  PROPERTIES UNITY_GROUP vd_scene_7)
set_source_files_properties(
  src/scene/AreaSelect.cpp
  src/scene/GameCursor.cpp
  src/scene/HeldItem.cpp
  src/scene/ItemBag.cpp
  src/scene/MapOverlays.cpp
  src/scene/PersonMotion.cpp
  src/scene/TargetState.cpp
  PROPERTIES UNITY_GROUP vd_scene_8)
set_source_files_properties(
  src/windows/character/MenuPersonPets.cpp
  src/windows/character/MenuSkill.cpp
  src/windows/character/MenuSkillWindow.cpp
  src/windows/info/HelpData.cpp
  PROPERTIES UNITY_GROUP vd_windows_0)
set_source_files_properties(
  src/windows/character/MenuLearn.cpp
  src/windows/info/HelpTextView.cpp
  src/windows/social/ChatRecord.cpp
  src/windows/trade/ItemCells.cpp
  PROPERTIES UNITY_GROUP vd_windows_1)
set_source_files_properties(
  src/windows/GameWindows.cpp
  src/windows/character/MenuPerson.cpp
  src/windows/info/HelpTopic.cpp
  src/windows/social/MenuOrgRecords.cpp
  PROPERTIES UNITY_GROUP vd_windows_2)
set_source_files_properties(
  src/windows/character/CraftCommon.cpp
  src/windows/character/MenuCompoundWnd.cpp
  src/windows/info/HelpTopicTree.cpp
  src/windows/social/MenuOrgSkills.cpp
  PROPERTIES UNITY_GROUP vd_windows_3)
set_source_files_properties(
  src/windows/character/MenuDecompoundWnd.cpp
  src/windows/character/MenuEquipProficiency.cpp
  src/windows/info/MenuTutorial.cpp
  src/windows/social/MenuFriendModel.cpp
  PROPERTIES UNITY_GROUP vd_windows_4)
set_source_files_properties(
  src/windows/character/MenuJSCompound.cpp
  src/windows/character/MenuMake.cpp
  src/windows/character/PetBook.cpp
  src/windows/info/WorldMapRoute.cpp
  PROPERTIES UNITY_GROUP vd_windows_5)
set_source_files_properties(
  src/windows/character/MenuPersonGift.cpp
  src/windows/character/MenuPetCmd.cpp
  src/windows/social/MenuOrgListSl.cpp
  src/windows/social/MenuOrgShared.cpp
  PROPERTIES UNITY_GROUP vd_windows_6)
set_source_files_properties(
  src/windows/character/MenuPetCompound.cpp
  src/windows/character/MenuSparCompound.cpp
  src/windows/social/MenuOrgListZz.cpp
  src/windows/trade/OfferedCounts.cpp
  PROPERTIES UNITY_GROUP vd_windows_7)
set_source_files_properties(
  src/windows/character/MenuPetQuality.cpp
  src/windows/character/ProductTable.cpp
  src/windows/social/MenuApplyJoinOrg.cpp
  src/windows/trade/TradeParts.cpp
  PROPERTIES UNITY_GROUP vd_windows_8)
set_source_files_properties(
  src/windows/character/SkillLevelBar.cpp
  src/windows/info/MenuAutoFight.cpp
  src/windows/social/MenuLookOrg.cpp
  PROPERTIES UNITY_GROUP vd_windows_9)
set_source_files_properties(
  src/windows/character/MenuPersonOrg.cpp
  src/windows/character/WindowParts.cpp
  src/windows/info/WorldMap.cpp
  PROPERTIES UNITY_GROUP vd_windows_10)
set_source_files_properties(
  src/windows/character/MenuPetExchange.cpp
  src/windows/info/MenuNotice.cpp
  src/windows/info/MenuProgress.cpp
  src/windows/social/MenuFind.cpp
  src/windows/social/MenuSysMsn.cpp
  src/windows/trade/MenuBuy.cpp
  PROPERTIES UNITY_GROUP vd_windows_11)
set_source_files_properties(
  src/windows/character/MenuLook.cpp
  src/windows/info/MenuQuest.cpp
  src/windows/info/MenuTalk.cpp
  src/windows/info/MenuTips.cpp
  src/windows/trade/MenuSell.cpp
  src/windows/trade/MenuShop.cpp
  PROPERTIES UNITY_GROUP vd_windows_12)
set_source_files_properties(
  src/windows/info/MenuAnswer.cpp
  src/windows/info/MenuBfList.cpp
  src/windows/info/MenuCompete.cpp
  src/windows/social/MenuDak.cpp
  src/windows/trade/MenuArkRing.cpp
  src/windows/trade/MenuItemWnd.cpp
  PROPERTIES UNITY_GROUP vd_windows_13)
set_source_files_properties(
  src/windows/character/MenuHairChange.cpp
  src/windows/info/MenuSetting.cpp
  src/windows/info/MenuTakeTask.cpp
  src/windows/social/MenuFindFriend.cpp
  src/windows/social/MenuOrg.cpp
  src/windows/trade/MenuPawn.cpp
  PROPERTIES UNITY_GROUP vd_windows_14)
set_source_files_properties(
  src/windows/social/MenuChannel.cpp
  src/windows/social/MenuCheckOrgState.cpp
  src/windows/social/MenuGourdQuest.cpp
  src/windows/trade/MenuDianCard.cpp
  src/windows/trade/MenuRepair.cpp
  src/windows/trade/MenuThrowSice.cpp
  PROPERTIES UNITY_GROUP vd_windows_15)
set_source_files_properties(
  src/windows/character/LookWindow.cpp
  src/windows/info/MenuToffHall.cpp
  src/windows/social/MenuGourdChannel.cpp
  src/windows/social/MenuOrgChoice.cpp
  src/windows/social/MenuOthers.cpp
  src/windows/trade/MenuExchange.cpp
  PROPERTIES UNITY_GROUP vd_windows_16)
set_source_files_properties(
  src/windows/character/MixWindow.cpp
  src/windows/social/MenuAuto.cpp
  src/windows/social/MenuFriend.cpp
  src/windows/social/MenuGourd.cpp
  src/windows/trade/MenuDistribute.cpp
  src/windows/trade/MenuSteal.cpp
  PROPERTIES UNITY_GROUP vd_windows_17)
set_source_files_properties(
  src/windows/info/MenuHelp.cpp
  src/windows/social/MenuGroupMenu.cpp
  src/windows/social/MenuOrgListBase.cpp
  src/windows/trade/MenuArk.cpp
  src/windows/trade/MenuGive.cpp
  PROPERTIES UNITY_GROUP vd_windows_18)
set_source_files_properties(
  src/windows/character/OrgPages.cpp
  src/windows/info/MenuBook.cpp
  src/windows/social/MenuChatWnd.cpp
  src/windows/social/MenuOrgState.cpp
  src/windows/trade/MenuErnie.cpp
  PROPERTIES UNITY_GROUP vd_windows_19)
set_source_files_properties(
  src/control/AutoFight.cpp
  src/control/ChatChannels.cpp
  src/control/GameControls.cpp
  src/control/PopupMenus.cpp
  src/control/ShortcutBar.cpp
  src/control/Walking.cpp
  PROPERTIES UNITY_GROUP vd_control_0)
set_source_files_properties(
  src/control/AutoRoute.cpp
  src/control/Hover.cpp
  src/control/KeyBinding.cpp
  src/control/MainBar.cpp
  src/control/MapActions.cpp
  src/control/TargetTests.cpp
  PROPERTIES UNITY_GROUP vd_control_1)
set_source_files_properties(
  src/control/ChatCommand.cpp
  src/control/Companions.cpp
  src/control/GameKeys.cpp
  src/control/SkillUse.cpp
  src/control/WinGameInput.cpp
  PROPERTIES UNITY_GROUP vd_control_2)
set_source_files_properties(
  src/frontend/FrontEndHooks.cpp
  src/frontend/MenuSelPerson.cpp
  src/frontend/ServerStatus.cpp
  PROPERTIES UNITY_GROUP vd_frontend_0)
set_source_files_properties(
  src/frontend/MenuNewLogin.cpp
  src/frontend/RecentServers.cpp
  PROPERTIES UNITY_GROUP vd_frontend_1)
set_source_files_properties(
  src/frontend/MenuAgreement.cpp
  src/frontend/MenuServer.cpp
  PROPERTIES UNITY_GROUP vd_frontend_2)
set_source_files_properties(
  src/frontend/FrontEndScreens.cpp
  src/frontend/MenuLogin.cpp
  PROPERTIES UNITY_GROUP vd_frontend_3)
set_source_files_properties(
  src/frontend/LoginLines.cpp
  src/frontend/MenuQuit.cpp
  PROPERTIES UNITY_GROUP vd_frontend_4)
set_source_files_properties(
  src/frontend/MenuStaff.cpp
  src/frontend/ServerListFile.cpp
  PROPERTIES UNITY_GROUP vd_frontend_5)
set_source_files_properties(
  src/records/DispatchServerMsg.cpp
  src/records/HandleWorldMsg.cpp
  src/records/PlayerStateMsg.cpp
  src/records/RoleAttrMsg.cpp
  src/records/SkillMsg.cpp
  src/records/WorldCommon.cpp
  PROPERTIES UNITY_GROUP vd_records_0)
set_source_files_properties(
  src/records/HandleServerMsg.cpp
  src/records/PersonAppearMsg.cpp
  src/records/SocialMsg.cpp
  src/records/TradeMsg.cpp
  src/records/WorldActionMsg.cpp
  PROPERTIES UNITY_GROUP vd_records_1)
set_source_files_properties(
  tools/lib/DemoHeroes.cpp
  tools/lib/DemoSocial.cpp
  tools/lib/MapBuilder.cpp
  tools/lib/PictureWriter.cpp
  tools/lib/TestServer.cpp
  PROPERTIES UNITY_GROUP vd_tools_0)
set_source_files_properties(
  tools/lib/DemoTeam.cpp
  tools/lib/PictureIo.cpp
  tools/lib/PictureReader.cpp
  tools/lib/ZipWriter.cpp
  PROPERTIES UNITY_GROUP vd_tools_1)
set_source_files_properties(
  tools/lib/PackBuilder.cpp
  tools/lib/PictureEncoder.cpp
  tools/lib/PictureQuantizer.cpp
  tools/lib/TestServerDemo.cpp
  PROPERTIES UNITY_GROUP vd_tools_2)
set_source_files_properties(
  tools/lib/DemoCards.cpp
  tools/lib/DemoCraft.cpp
  tools/lib/DemoMall.cpp
  tools/lib/DemoPets.cpp
  PROPERTIES UNITY_GROUP vd_tools_3)
set_source_files_properties(
  tools/lib/DemoGame.cpp
  tools/lib/DemoSkills.cpp
  tools/lib/DemoStalls.cpp
  tools/lib/PngFile.cpp
  PROPERTIES UNITY_GROUP vd_tools_4)
set_source_files_properties(
  src/app/ClientHooks.cpp
  src/app/ClientObjects.cpp
  src/app/MainApp.cpp
  src/app/MainAppInput.cpp
  src/app/MainAppScreen.cpp
  src/app/MainAppText.cpp
  src/app/Startup.cpp
  src/app/WheelHandler.cpp
  PROPERTIES UNITY_GROUP vd_app_0)
set_source_files_properties(
  tests/app/DebugLinesReadTest.cpp
  tests/app/EveryScrollingWindowTest.cpp
  tests/app/HookWiringTest.cpp
  tests/app/StartPacksTest.cpp
  tests/app/StartupTest.cpp
  tests/app/control/WinGameInputTest.cpp
  tests/app/frontend/MenuServerTest.cpp
  PROPERTIES UNITY_GROUP test_app_0)
set_source_files_properties(
  tests/app/AudioTest.cpp
  tests/app/FloodTest.cpp
  tests/app/IntegrationTest.cpp
  tests/app/ScreenshotTest.cpp
  tests/app/ShownRowsTest.cpp
  tests/app/WrittenFileLinkTest.cpp
  tests/app/frontend/MessageBoxBeforeTheWorldTest.cpp
  PROPERTIES UNITY_GROUP test_app_1)
set_source_files_properties(
  tests/app/ClientHooksTest.cpp
  tests/app/EveryWindowTest.cpp
  tests/app/FrameChecksTest.cpp
  tests/app/InputRoutingTest.cpp
  tests/app/MainAppTextTest.cpp
  tests/app/control/ChatCommandTest.cpp
  PROPERTIES UNITY_GROUP test_app_2)
set_source_files_properties(
  tests/app/DataFileTableTest.cpp
  tests/app/FrontOrderCheckTest.cpp
  tests/app/MainAppTest.cpp
  tests/app/PopupMenuTableTest.cpp
  tests/app/ProgramExitTest.cpp
  tests/app/frontend/LoginLinesTest.cpp
  PROPERTIES UNITY_GROUP test_app_3)
set_source_files_properties(
  tests/control/BarsGoldenTest.cpp
  tests/control/ChatChannelsTest.cpp
  tests/control/CrossAreaTest.cpp
  tests/control/GameInputTest.cpp
  tests/control/HudClockTest.cpp
  tests/control/LeftPressTest.cpp
  tests/control/MenuGiveTest.cpp
  tests/control/ShortcutBarTest.cpp
  tests/control/TargetChoiceTest.cpp
  tests/control/TargetTestsTest.cpp
  tests/control/WinGameMembersTest.cpp
  PROPERTIES UNITY_GROUP test_control_layer_0)
set_source_files_properties(
  tests/control/ChatCommandTest.cpp
  tests/control/DemoWalkTest.cpp
  tests/control/GameKeysTest.cpp
  tests/control/HudGoldenTest.cpp
  tests/control/HudTooltipTest.cpp
  tests/control/MainBarTest.cpp
  tests/control/MapActionsTest.cpp
  tests/control/PetCmdTest.cpp
  tests/control/SkillUseTest.cpp
  tests/control/WalkingTest.cpp
  tests/control/WorldMapDemoGoldenTest.cpp
  PROPERTIES UNITY_GROUP test_control_layer_1)
set_source_files_properties(
  tests/control/AutoFightTest.cpp
  tests/control/CompanionsTest.cpp
  tests/control/GameFrameTest.cpp
  tests/control/HoverTest.cpp
  tests/control/KeyBindingTest.cpp
  tests/control/MenuChatWndTest.cpp
  tests/control/PopupMenusTest.cpp
  tests/control/SkillWindowTest.cpp
  tests/control/TargetSweepTest.cpp
  tests/control/WinGameInputTest.cpp
  tests/control/WorldMapTest.cpp
  PROPERTIES UNITY_GROUP test_control_layer_2)
set_source_files_properties(
  tests/core/BlockPoolTest.cpp
  tests/core/CharsetTest.cpp
  tests/core/ConfigTest.cpp
  tests/core/GameFormulaTest.cpp
  tests/core/LocalDateTimeTest.cpp
  tests/core/MissingDataTest.cpp
  tests/core/RandomTableTest.cpp
  tests/core/ReadPackFileTest.cpp
  tests/core/ReplaceTextTest.cpp
  tests/core/TextReaderTest.cpp
  tests/core/TextTableTest.cpp
  tests/core/Utf8Test.cpp
  PROPERTIES UNITY_GROUP test_core_0)
set_source_files_properties(
  tests/e2e/HostileServerTest.cpp
  tests/e2e/WorkingFolderGuard.cpp
  PROPERTIES UNITY_GROUP test_e2e_0)
set_source_files_properties(
  tests/e2e/DemoLargePictureTest.cpp
  tests/e2e/DemoLateResultTest.cpp
  tests/e2e/DemoNewcomerTest.cpp
  tests/e2e/DemoSoakTest.cpp
  tests/e2e/DemoTourMeadowTest.cpp
  tests/e2e/DemoTourShopTest.cpp
  tests/e2e/DemoTourSkillBarTest.cpp
  tests/e2e/EveryTextFieldTest.cpp
  PROPERTIES UNITY_GROUP test_e2e_3)
set_source_files_properties(
  tests/e2e/DemoChangedOnlyTest.cpp
  tests/e2e/DemoRoadTest.cpp
  tests/e2e/DemoTourBagTest.cpp
  tests/e2e/DemoTourFightTest.cpp
  tests/e2e/DemoTourPetTest.cpp
  tests/e2e/DemoTourSocialTest.cpp
  tests/e2e/DemoTourTest.cpp
  tests/e2e/EveryWindowByNpcTest.cpp
  PROPERTIES UNITY_GROUP test_e2e_4)
set_source_files_properties(
  tests/e2e/DemoColumnsTest.cpp
  tests/e2e/DemoGuildLedgersTest.cpp
  tests/e2e/DemoHudInFrontTest.cpp
  tests/e2e/DemoSecondLoginTest.cpp
  tests/e2e/DemoTourHudTest.cpp
  tests/e2e/DemoTourMakeTest.cpp
  tests/e2e/DemoTourReachTest.cpp
  PROPERTIES UNITY_GROUP test_e2e_5)
set_source_files_properties(
  tests/engine/ApplicationTest.cpp
  tests/engine/BitmapTest.cpp
  tests/engine/CanvasDeferTest.cpp
  tests/engine/CanvasLinesTest.cpp
  tests/engine/ClipboardTest.cpp
  tests/engine/PictureFileTest.cpp
  tests/engine/SpriteTest.cpp
  PROPERTIES UNITY_GROUP test_engine_0)
set_source_files_properties(
  tests/engine/CanvasCoverTest.cpp
  tests/engine/CanvasTest.cpp
  tests/engine/CanvasWatchTest.cpp
  tests/engine/FontTest.cpp
  tests/engine/GlyphComposeTest.cpp
  tests/engine/SoundTest.cpp
  tests/engine/WFileTest.cpp
  PROPERTIES UNITY_GROUP test_engine_1)
set_source_files_properties(
  tests/frontend/DemoArtGoldenTest.cpp
  tests/frontend/MenuLoginTest.cpp
  tests/frontend/MenuQuitTest.cpp
  tests/frontend/RecentServersTest.cpp
  tests/frontend/ServerListFileTest.cpp
  tests/frontend/game/GameKeysTest.cpp
  tests/frontend/game/PopupMenusTest.cpp
  PROPERTIES UNITY_GROUP test_frontend_layer_0)
set_source_files_properties(
  tests/frontend/LoginLinesTest.cpp
  tests/frontend/MenuNewLoginTest.cpp
  tests/frontend/MenuStaffAgreementTest.cpp
  tests/frontend/SelectionDemoTest.cpp
  tests/frontend/ServerStatusTest.cpp
  tests/frontend/game/LeftPressTest.cpp
  tests/frontend/game/WinGameInputTest.cpp
  PROPERTIES UNITY_GROUP test_frontend_layer_1)
set_source_files_properties(
  tests/net/BanFilterTest.cpp
  tests/net/CipherTest.cpp
  tests/net/NetLinkFramingTest.cpp
  tests/net/NetLinkLoopbackTest.cpp
  tests/net/RecordQueueTest.cpp
  tests/net/RecordRingTest.cpp
  tests/net/RecordViewTest.cpp
  tests/net/SendLineTest.cpp
  tests/net/TrafficRecorderTest.cpp
  tests/net/TrafficReplayTest.cpp
  tests/net/WorkingFolderGuard.cpp
  PROPERTIES UNITY_GROUP test_net_0)
set_source_files_properties(
  tests/platform/CrashHandlerTest.cpp
  tests/platform/EventTest.cpp
  tests/platform/FileSystemTest.cpp
  tests/platform/IcmpPingTest.cpp
  tests/platform/MessageBoxTest.cpp
  tests/platform/ProfileTest.cpp
  tests/platform/TcpSocketTest.cpp
  tests/platform/ThreadReaperTest.cpp
  tests/platform/WritableDirTest.cpp
  PROPERTIES UNITY_GROUP test_platform_0)
set_source_files_properties(
  tests/records/ChosenRowSweepTest.cpp
  tests/records/DispatchTest.cpp
  tests/records/HudRecordTest.cpp
  tests/records/PlayerStateRecordTest.cpp
  tests/records/SkillTableRecordTest.cpp
  tests/records/TradeRecordTest.cpp
  tests/records/control/CompanionsTest.cpp
  tests/records/frontend/MenuLoginTest.cpp
  tests/records/frontend/SelectionDemoTest.cpp
  tests/records/windows/MenuBuyGoldenTest.cpp
  tests/records/windows/MenuChatWndTest.cpp
  tests/records/windows/MenuSellTest.cpp
  PROPERTIES UNITY_GROUP test_records_0)
set_source_files_properties(
  tests/records/ReplayDigestTest.cpp
  tests/records/RoleAttrRecordTest.cpp
  tests/records/ServerWaitSweepTest.cpp
  tests/records/SocialRecordTest.cpp
  tests/records/WorldRecordTest.cpp
  tests/records/control/WorldMapTest.cpp
  tests/records/frontend/MenuNewLoginTest.cpp
  tests/records/windows/ChatRecordTest.cpp
  tests/records/windows/MenuBuyTest.cpp
  tests/records/windows/MenuDakTest.cpp
  tests/records/windows/MenuGroupMenuTest.cpp
  tests/records/windows/MenuSettingTest.cpp
  PROPERTIES UNITY_GROUP test_records_1)
set_source_files_properties(
  tests/records/CharacterWindowRecordTest.cpp
  tests/records/HandleServerMsgTest.cpp
  tests/records/SkillRecordTest.cpp
  tests/records/StatusRecordTest.cpp
  tests/records/control/ChatChannelsTest.cpp
  tests/records/frontend/DemoArtGoldenTest.cpp
  tests/records/frontend/MenuSelPersonTest.cpp
  tests/records/windows/MenuAutoTest.cpp
  tests/records/windows/MenuChannelTest.cpp
  tests/records/windows/MenuExchangeTest.cpp
  tests/records/windows/MenuGourdTest.cpp
  tests/records/windows/TeamModelTest.cpp
  PROPERTIES UNITY_GROUP test_records_2)
set_source_files_properties(
  tests/scene/GameCursorTest.cpp
  tests/scene/GameMapTest.cpp
  tests/scene/GoldenPersonTest.cpp
  tests/scene/HudTooltipTest.cpp
  tests/scene/MapGraphTest.cpp
  tests/scene/OverheadTest.cpp
  tests/scene/PathFinderTest.cpp
  tests/scene/PerformCacheTest.cpp
  tests/scene/SceneryCacheTest.cpp
  tests/scene/ScreenShellTest.cpp
  tests/scene/WinGameSettingsTest.cpp
  PROPERTIES UNITY_GROUP test_scene_layer_0)
set_source_files_properties(
  tests/scene/ActionRingTest.cpp
  tests/scene/BarsTest.cpp
  tests/scene/GameFrameTest.cpp
  tests/scene/GroundTilesTest.cpp
  tests/scene/HudCommonTest.cpp
  tests/scene/ItemBagTest.cpp
  tests/scene/MapLoaderTest.cpp
  tests/scene/PersonFigureTest.cpp
  tests/scene/PersonTest.cpp
  tests/scene/SpeechLayoutTest.cpp
  tests/scene/WindowStackTest.cpp
  PROPERTIES UNITY_GROUP test_scene_layer_1)
set_source_files_properties(
  tests/scene/AmbientCreatureTest.cpp
  tests/scene/DebugOverlayTest.cpp
  tests/scene/GameResourcesTest.cpp
  tests/scene/ItemIconsTest.cpp
  tests/scene/MapEffectTest.cpp
  tests/scene/MapViewTest.cpp
  tests/scene/PersonProcessTest.cpp
  tests/scene/SpriteSetCacheTest.cpp
  tests/scene/StatusMarkTest.cpp
  tests/scene/WalkDriverTest.cpp
  PROPERTIES UNITY_GROUP test_scene_layer_2)
set_source_files_properties(
  tests/scene/DemoCursorArtTest.cpp
  tests/scene/FlyingEffectTest.cpp
  tests/scene/GameWindowSetTest.cpp
  tests/scene/LabelPlaceTest.cpp
  tests/scene/MapDrawTest.cpp
  tests/scene/MapWalkerTest.cpp
  tests/scene/MarqueeTest.cpp
  tests/scene/PictureMemberTest.cpp
  tests/scene/WalkDriverWireTest.cpp
  tests/scene/WinGameLifecycleTest.cpp
  PROPERTIES UNITY_GROUP test_scene_layer_3)
set_source_files_properties(
  tests/scene/GameChecksTest.cpp
  tests/scene/HudPanelsTest.cpp
  tests/scene/LayerOrderTest.cpp
  tests/scene/MapOverlaysTest.cpp
  tests/scene/MapRenderThreadTest.cpp
  tests/scene/MinimapTest.cpp
  tests/scene/ParticleSystemTest.cpp
  tests/scene/PersonDrawTest.cpp
  tests/scene/RoleAttrTest.cpp
  tests/scene/WinGameMembersTest.cpp
  PROPERTIES UNITY_GROUP test_scene_layer_4)
set_source_files_properties(
  tests/tools/DemoArtCommandTest.cpp
  tests/tools/DemoFightTest.cpp
  tests/tools/DemoHeroesTest.cpp
  tests/tools/DemoPetsTest.cpp
  tests/tools/DemoSocialTest.cpp
  tests/tools/PicbuildCommandTest.cpp
  tests/tools/PictureFileTest.cpp
  PROPERTIES UNITY_GROUP test_tools_0)
set_source_files_properties(
  tests/tools/DemoCraftTest.cpp
  tests/tools/DemoGenCommandTest.cpp
  tests/tools/DemoItemKindsTest.cpp
  tests/tools/DemoServerTest.cpp
  tests/tools/PackBuilderTest.cpp
  tests/tools/PictureEncoderTest.cpp
  PROPERTIES UNITY_GROUP test_tools_1)
set_source_files_properties(
  tests/ui/ChatLineRingTest.cpp
  tests/ui/DescPopupTest.cpp
  tests/ui/GoldenChatBoxTest.cpp
  tests/ui/KeptGlyphsTest.cpp
  tests/ui/MenuWindowTest.cpp
  tests/ui/NoticeBannerTest.cpp
  tests/ui/PopupMenuTest.cpp
  tests/ui/TextLayoutTest.cpp
  tests/ui/UiControlTest.cpp
  tests/ui/UiTextLabelTest.cpp
  PROPERTIES UNITY_GROUP test_ui_0)
set_source_files_properties(
  tests/ui/CaptionLabelTest.cpp
  tests/ui/ColorCodeTest.cpp
  tests/ui/ImageButtonTest.cpp
  tests/ui/MemoEditTest.cpp
  tests/ui/PictureButtonTest.cpp
  tests/ui/TextControlBuildTest.cpp
  tests/ui/TextFontTest.cpp
  tests/ui/UiPanelTest.cpp
  tests/ui/UiPictureBoxTest.cpp
  tests/ui/WordWrapTest.cpp
  PROPERTIES UNITY_GROUP test_ui_1)
set_source_files_properties(
  tests/ui/ChatBoxTest.cpp
  tests/ui/ColorPulseTest.cpp
  tests/ui/ImageFormatTest.cpp
  tests/ui/ScrollBarTest.cpp
  tests/ui/StateButtonTest.cpp
  tests/ui/TextBoxTest.cpp
  tests/ui/TextDrawTest.cpp
  tests/ui/TextRendererTest.cpp
  tests/ui/UiRowListTest.cpp
  PROPERTIES UNITY_GROUP test_ui_2)
set_source_files_properties(
  tests/ui/ChatInputTest.cpp
  tests/ui/EmoteIconSetTest.cpp
  tests/ui/GoldenControlsTest.cpp
  tests/ui/LinkTokenTest.cpp
  tests/ui/MenuMessageWndTest.cpp
  tests/ui/ScrollThumbTest.cpp
  tests/ui/TextButtonTest.cpp
  tests/ui/TextShadowTest.cpp
  tests/ui/UiShadowLabelTest.cpp
  PROPERTIES UNITY_GROUP test_ui_3)
set_source_files_properties(
  tests/ui/ControlHoldersTest.cpp
  tests/ui/FontCacheTest.cpp
  tests/ui/GoldenDescPopupTest.cpp
  tests/ui/MenuInputCountTest.cpp
  tests/ui/PictureBudgetTest.cpp
  tests/ui/SliderBarTest.cpp
  tests/ui/TreeCtrlTest.cpp
  tests/ui/UiImageButtonTest.cpp
  tests/ui/UiSpinBoxTest.cpp
  PROPERTIES UNITY_GROUP test_ui_4)
set_source_files_properties(
  tests/ui/EditBoxTest.cpp
  tests/ui/GlyphWalkerTest.cpp
  tests/ui/GoldenTextTest.cpp
  tests/ui/ListCtrlTest.cpp
  tests/ui/MenuButtonTest.cpp
  tests/ui/PictureMissingReportTest.cpp
  tests/ui/UiButtonTest.cpp
  tests/ui/UiComboBoxTest.cpp
  tests/ui/UiTextFieldTest.cpp
  PROPERTIES UNITY_GROUP test_ui_5)
set_source_files_properties(
  tests/windows/HotkeyWireTest.cpp
  tests/windows/WindowSlotsTest.cpp
  tests/windows/character/MenuPersonGoldenTest.cpp
  tests/windows/character/MenuPersonTest.cpp
  tests/windows/character/PetCmdTest.cpp
  tests/windows/info/MenuAnswerTest.cpp
  tests/windows/info/MenuBfListTest.cpp
  tests/windows/info/MenuHelpTest.cpp
  tests/windows/info/MenuTutorialTest.cpp
  tests/windows/social/MenuFindTest.cpp
  tests/windows/trade/BagTabCaptionsDemoTest.cpp
  tests/windows/trade/TradeWindowsDemoTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_0)
set_source_files_properties(
  tests/windows/character/CompoundWndDemoGoldenTest.cpp
  tests/windows/character/MenuPersonOrgTest.cpp
  tests/windows/character/OrgPagesTest.cpp
  tests/windows/character/PetCmdGoldenTest.cpp
  tests/windows/info/MenuNoticeTest.cpp
  tests/windows/social/ChatRecordTest.cpp
  tests/windows/social/MenuApplyJoinOrgTest.cpp
  tests/windows/trade/MenuDistributeDemoTest.cpp
  tests/windows/trade/MenuErnieTest.cpp
  tests/windows/trade/MenuGiveTest.cpp
  tests/windows/trade/MenuRepairTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_1)
set_source_files_properties(
  tests/windows/character/CompoundWndTest.cpp
  tests/windows/character/PetCompoundTest.cpp
  tests/windows/character/PetQualityDemoTest.cpp
  tests/windows/info/MenuProgressTest.cpp
  tests/windows/info/MenuTakeTaskTest.cpp
  tests/windows/info/MenuTalkTest.cpp
  tests/windows/social/MenuChannelTest.cpp
  tests/windows/social/MenuFindFriendTest.cpp
  tests/windows/social/MenuGourdTest.cpp
  tests/windows/trade/MenuDistributeTest.cpp
  tests/windows/trade/MenuShopTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_2)
set_source_files_properties(
  tests/windows/character/FramelessLookAndMixTest.cpp
  tests/windows/character/MixWindowTest.cpp
  tests/windows/character/ProductTableTest.cpp
  tests/windows/info/MenuSettingTest.cpp
  tests/windows/social/MenuFriendDemoCaptionsTest.cpp
  tests/windows/social/MenuOrgListTest.cpp
  tests/windows/social/MenuOrgTest.cpp
  tests/windows/trade/MenuExchangeDemoGoldenTest.cpp
  tests/windows/trade/MenuItemWndTest.cpp
  tests/windows/trade/MenuStealTest.cpp
  tests/windows/trade/MenuThrowSiceTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_3)
set_source_files_properties(
  tests/windows/WinGameLifecycleTest.cpp
  tests/windows/character/LookWindowPictureTest.cpp
  tests/windows/character/PetInfoTest.cpp
  tests/windows/character/SkillWindowGoldenTest.cpp
  tests/windows/info/MenuQuestTest.cpp
  tests/windows/info/MenuTalkPictureTest.cpp
  tests/windows/social/MenuAutoTest.cpp
  tests/windows/social/MenuDakTest.cpp
  tests/windows/social/MenuOthersTest.cpp
  tests/windows/social/MenuSysMsnTest.cpp
  tests/windows/trade/MenuShopDemoGoldenTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_4)
set_source_files_properties(
  tests/windows/WinGameSettingsTest.cpp
  tests/windows/character/MakeWndTest.cpp
  tests/windows/character/MenuLookTest.cpp
  tests/windows/info/MenuBookTest.cpp
  tests/windows/info/MenuCompeteTest.cpp
  tests/windows/info/MenuTipsTest.cpp
  tests/windows/social/MenuOrgStateTest.cpp
  tests/windows/social/SocialWindowsDemoTest.cpp
  tests/windows/trade/MenuArkTest.cpp
  tests/windows/trade/MenuPawnTest.cpp
  tests/windows/trade/OfferedCountsTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_5)
set_source_files_properties(
  tests/windows/WindowBarsTest.cpp
  tests/windows/character/LearnWindowTest.cpp
  tests/windows/character/MenuHairChangeTest.cpp
  tests/windows/character/SkillWindowTest.cpp
  tests/windows/info/MenuHelpGoldenTest.cpp
  tests/windows/info/MenuToffHallTest.cpp
  tests/windows/social/MenuChatWndTest.cpp
  tests/windows/social/MenuFriendTest.cpp
  tests/windows/social/TeamModelTest.cpp
  tests/windows/trade/MenuDianCardTest.cpp
  tests/windows/trade/TradeGoodsListTest.cpp
  PROPERTIES UNITY_GROUP test_windows_layer_6)

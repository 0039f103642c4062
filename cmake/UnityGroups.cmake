# Made by scripts/unity-groups.py: each unit's sources declare no file-local
# name twice. A source named nowhere here is compiled alone.
set_source_files_properties(
  src/platform/Clock.cpp
  src/platform/CrashHandler.cpp
  src/platform/Event.cpp
  src/platform/FileSystem.cpp
  src/platform/HttpDownload.cpp
  src/platform/MessageBox.cpp
  src/platform/Module.cpp
  src/platform/Profile.cpp
  PROPERTIES UNITY_GROUP vd_platform_0)
set_source_files_properties(
  src/platform/IcmpPing.cpp
  src/platform/ProgramDir.cpp
  src/platform/Random.cpp
  src/platform/TcpSocket.cpp
  src/platform/WebLink.cpp
  PROPERTIES UNITY_GROUP vd_platform_1)
set_source_files_properties(
  src/engine/FontFaces.cpp
  src/engine/WAlphaBitmap.cpp
  src/engine/WApplication.cpp
  src/engine/WBitmap.cpp
  src/engine/WCanvas.cpp
  src/engine/WCanvasMask.cpp
  src/engine/WClipboard.cpp
  src/engine/WEngine.cpp
  PROPERTIES UNITY_GROUP vd_engine_0)
set_source_files_properties(
  src/engine/WFile.cpp
  src/engine/WFont.cpp
  src/engine/WLine.cpp
  src/engine/WLozenge.cpp
  src/engine/WPictureFile.cpp
  src/engine/WScreenshot.cpp
  src/engine/WSound.cpp
  src/engine/WSprite.cpp
  PROPERTIES UNITY_GROUP vd_engine_1)
set_source_files_properties(
  src/engine/WThreadLock.cpp
  src/engine/headless/HeadlessBackend.cpp
  PROPERTIES UNITY_GROUP vd_engine_2)
set_source_files_properties(
  src/core/Audio.cpp
  src/core/BlockPool.cpp
  src/core/Charset.cpp
  src/core/Config.cpp
  src/core/EditFocus.cpp
  src/core/GameFormula.cpp
  src/core/IniReader.cpp
  src/core/InputState.cpp
  PROPERTIES UNITY_GROUP vd_core_0)
set_source_files_properties(
  src/core/LocalDateTime.cpp
  src/core/MissingData.cpp
  src/core/PooledCanvas.cpp
  src/core/RandomTable.cpp
  src/core/ReadPackFile.cpp
  src/core/ReplaceText.cpp
  src/core/ScreenshotName.cpp
  src/core/TextReader.cpp
  PROPERTIES UNITY_GROUP vd_core_1)
set_source_files_properties(
  src/core/TextTable.cpp
  src/core/Utf8.cpp
  PROPERTIES UNITY_GROUP vd_core_2)
set_source_files_properties(
  src/net/BanFilter.cpp
  src/net/Cipher.cpp
  src/net/NetLink.cpp
  src/net/RecordQueue.cpp
  src/net/RecordRing.cpp
  src/net/RsaKey.cpp
  src/net/SendLine.cpp
  src/net/TrafficRecorder.cpp
  PROPERTIES UNITY_GROUP vd_net_0)
set_source_files_properties(
  src/ui/CaptionLabel.cpp
  src/ui/ChatBox.cpp
  src/ui/ChatInput.cpp
  src/ui/ChatLineDraw.cpp
  src/ui/ChatLineFeed.cpp
  src/ui/ColorCode.cpp
  src/ui/ColorPulse.cpp
  src/ui/ControlHolders.cpp
  PROPERTIES UNITY_GROUP vd_ui_0)
set_source_files_properties(
  src/ui/ChatLineRing.cpp
  src/ui/DescPopup.cpp
  src/ui/DrawScope.cpp
  src/ui/EditBox.cpp
  src/ui/EditBoxElement.cpp
  src/ui/EmoteIconSet.cpp
  src/ui/FontCache.cpp
  src/ui/FontDesc.cpp
  PROPERTIES UNITY_GROUP vd_ui_1)
set_source_files_properties(
  src/ui/FrameSprite.cpp
  src/ui/GlyphEdge.cpp
  src/ui/GlyphWalker.cpp
  src/ui/HideableWindow.cpp
  src/ui/IconListCtrl.cpp
  src/ui/ImageButton.cpp
  src/ui/LinkToken.cpp
  src/ui/ListCtrl.cpp
  PROPERTIES UNITY_GROUP vd_ui_2)
set_source_files_properties(
  src/ui/MemoEdit.cpp
  src/ui/MenuButton.cpp
  src/ui/MenuInputCount.cpp
  src/ui/MenuWindow.cpp
  src/ui/PictureButton.cpp
  src/ui/PopupMenu.cpp
  src/ui/ScrollBar.cpp
  src/ui/ScrollThumb.cpp
  PROPERTIES UNITY_GROUP vd_ui_3)
set_source_files_properties(
  src/ui/MenuMessageWnd.cpp
  src/ui/SliderBar.cpp
  src/ui/SpriteData.cpp
  src/ui/StateButton.cpp
  src/ui/TcaAnimation.cpp
  src/ui/TcbImage.cpp
  src/ui/TcpSpriteSet.cpp
  src/ui/TextBox.cpp
  PROPERTIES UNITY_GROUP vd_ui_4)
set_source_files_properties(
  src/ui/NoticeBanner.cpp
  src/ui/TextButton.cpp
  src/ui/TextColor.cpp
  src/ui/TextDraw.cpp
  src/ui/TextFont.cpp
  src/ui/TextLayout.cpp
  src/ui/TextRenderer.cpp
  src/ui/TextShadow.cpp
  PROPERTIES UNITY_GROUP vd_ui_5)
set_source_files_properties(
  src/ui/TradeGoodsList.cpp
  src/ui/TreeCtrl.cpp
  src/ui/TreeNode.cpp
  src/ui/UiButton.cpp
  src/ui/UiComboBox.cpp
  src/ui/UiControl.cpp
  src/ui/UiHotKey.cpp
  src/ui/UiImageButton.cpp
  PROPERTIES UNITY_GROUP vd_ui_6)
set_source_files_properties(
  src/ui/UiImageButtonBase.cpp
  src/ui/UiListItem.cpp
  src/ui/UiListRow.cpp
  src/ui/UiPanel.cpp
  src/ui/UiPictureBox.cpp
  src/ui/UiRowList.cpp
  src/ui/UiShadowLabel.cpp
  src/ui/UiSharedImageButton.cpp
  PROPERTIES UNITY_GROUP vd_ui_7)
set_source_files_properties(
  src/ui/UiSpinBox.cpp
  src/ui/UiTextControl.cpp
  src/ui/UiTextField.cpp
  src/ui/UiTextLabel.cpp
  src/ui/ViewOrigin.cpp
  src/ui/WordWrap.cpp
  PROPERTIES UNITY_GROUP vd_ui_8)
set_source_files_properties(
  src/control/AreaSelect.cpp
  src/control/AutoFight.cpp
  src/control/AutoRoute.cpp
  src/control/ChatChannels.cpp
  src/control/Companions.cpp
  src/control/GameKeys.cpp
  src/control/KeyBinding.cpp
  src/control/MapGraph.cpp
  PROPERTIES UNITY_GROUP vd_game_0)
set_source_files_properties(
  src/control/ChatCommand.cpp
  src/control/Hover.cpp
  src/control/MainBar.cpp
  src/control/PathFinder.cpp
  src/control/TargetState.cpp
  src/control/WhisperHistory.cpp
  src/frontend/FrontEndHooks.cpp
  src/frontend/FrontEndScreens.cpp
  PROPERTIES UNITY_GROUP vd_game_1)
set_source_files_properties(
  src/control/MapActions.cpp
  src/control/Walking.cpp
  src/control/WorldMap.cpp
  src/frontend/LoginLines.cpp
  src/frontend/RecentServers.cpp
  src/frontend/ServerListFile.cpp
  src/frontend/ServerStatus.cpp
  src/scene/AmbientCreatures.cpp
  PROPERTIES UNITY_GROUP vd_game_2)
set_source_files_properties(
  src/control/PopupMenus.cpp
  src/control/ShortcutBar.cpp
  src/frontend/MenuAgreement.cpp
  src/scene/CharOrderTable.cpp
  src/scene/DescSubject.cpp
  src/scene/FlyingEffects.cpp
  src/scene/FrameSteps.cpp
  src/scene/GameChecks.cpp
  PROPERTIES UNITY_GROUP vd_game_3)
set_source_files_properties(
  src/control/SkillUse.cpp
  src/control/WinGameInput.cpp
  src/frontend/MenuLogin.cpp
  src/frontend/MenuServer.cpp
  src/scene/GameCursor.cpp
  src/scene/GameMap.cpp
  src/scene/GameResources.cpp
  src/scene/GameWindow.cpp
  PROPERTIES UNITY_GROUP vd_game_4)
set_source_files_properties(
  src/frontend/MenuNewLogin.cpp
  src/scene/DebugOverlay.cpp
  src/scene/GameMapView.cpp
  src/scene/GameWindows.cpp
  src/scene/GroundTiles.cpp
  src/scene/HeldItem.cpp
  src/scene/HudBars.cpp
  src/scene/HudCommon.cpp
  PROPERTIES UNITY_GROUP vd_game_5)
set_source_files_properties(
  src/frontend/MenuQuit.cpp
  src/scene/HudPanels.cpp
  src/scene/HudTooltip.cpp
  src/scene/ItemBag.cpp
  src/scene/ItemIcons.cpp
  src/scene/MapEffectList.cpp
  src/scene/MapOverlays.cpp
  src/scene/MapRenderThread.cpp
  PROPERTIES UNITY_GROUP vd_game_6)
set_source_files_properties(
  src/frontend/MenuSelPerson.cpp
  src/scene/MapScene.cpp
  src/scene/MapWalkerGroup.cpp
  src/scene/Marquee.cpp
  src/scene/Minimap.cpp
  src/scene/ParticleSystem.cpp
  src/scene/PerformCache.cpp
  src/scene/Person.cpp
  PROPERTIES UNITY_GROUP vd_game_7)
set_source_files_properties(
  src/frontend/MenuStaff.cpp
  src/scene/PersonActions.cpp
  src/scene/PersonDraw.cpp
  src/scene/PersonImages.cpp
  src/scene/PersonMotion.cpp
  src/scene/PersonOverhead.cpp
  src/scene/PersonPaint.cpp
  src/scene/PersonScene.cpp
  PROPERTIES UNITY_GROUP vd_game_8)
set_source_files_properties(
  src/scene/PersonFigure.cpp
  src/scene/PersonProcess.cpp
  src/scene/PersonStatus.cpp
  src/scene/PictureCaches.cpp
  src/scene/RoleAttr.cpp
  src/scene/SceneryCache.cpp
  src/scene/SpeechLayout.cpp
  src/scene/SpriteSetCache.cpp
  PROPERTIES UNITY_GROUP vd_game_9)
set_source_files_properties(
  src/scene/WalkDriver.cpp
  src/scene/WinGame.cpp
  src/scene/WinGameBars.cpp
  src/scene/WinGameHud.cpp
  src/scene/WinGameHudText.cpp
  src/scene/WindowStack.cpp
  src/windows/character/CraftCommon.cpp
  src/windows/character/LookWindow.cpp
  PROPERTIES UNITY_GROUP vd_game_10)
set_source_files_properties(
  src/scene/WinGameMinimap.cpp
  src/windows/character/MenuCompoundWnd.cpp
  src/windows/character/MenuEquipProficiency.cpp
  src/windows/character/MenuJSCompound.cpp
  src/windows/character/MenuPersonGift.cpp
  src/windows/character/MenuPersonOrg.cpp
  src/windows/character/MenuPersonPets.cpp
  src/windows/character/MenuSkill.cpp
  PROPERTIES UNITY_GROUP vd_game_11)
set_source_files_properties(
  src/windows/character/MenuDecompoundWnd.cpp
  src/windows/character/MenuSparCompound.cpp
  src/windows/character/PetBook.cpp
  src/windows/character/ProductTable.cpp
  src/windows/character/SkillLevelBar.cpp
  src/windows/character/SkillTables.cpp
  src/windows/character/WindowParts.cpp
  src/windows/info/HelpData.cpp
  PROPERTIES UNITY_GROUP vd_game_12)
set_source_files_properties(
  src/windows/character/MenuHairChange.cpp
  src/windows/character/MenuLook.cpp
  src/windows/character/OrgPages.cpp
  src/windows/info/HelpTextView.cpp
  src/windows/info/HelpTopic.cpp
  src/windows/info/HelpTopicTree.cpp
  src/windows/info/MenuCompete.cpp
  src/windows/info/MenuTips.cpp
  PROPERTIES UNITY_GROUP vd_game_13)
set_source_files_properties(
  src/windows/character/MenuLearn.cpp
  src/windows/info/MenuTutorial.cpp
  src/windows/social/ChatRecord.cpp
  src/windows/social/MenuApplyJoinOrg.cpp
  src/windows/social/MenuFriendModel.cpp
  src/windows/social/MenuOrgListSl.cpp
  src/windows/social/MenuOrgListZz.cpp
  src/windows/social/MenuOrgRecords.cpp
  PROPERTIES UNITY_GROUP vd_game_14)
set_source_files_properties(
  src/windows/character/MenuMake.cpp
  src/windows/social/MenuLookOrg.cpp
  src/windows/social/MenuOrgShared.cpp
  src/windows/social/MenuOrgSkills.cpp
  src/windows/social/TeamModel.cpp
  src/windows/trade/ItemCells.cpp
  src/windows/trade/OfferedCounts.cpp
  src/windows/trade/TradeParts.cpp
  PROPERTIES UNITY_GROUP vd_game_15)
set_source_files_properties(
  src/windows/character/MenuPetExchange.cpp
  src/windows/character/MixWindow.cpp
  src/windows/info/MenuBook.cpp
  src/windows/info/MenuTalk.cpp
  src/windows/social/MenuCheckOrgState.cpp
  src/windows/social/MenuDak.cpp
  src/windows/social/MenuOrgChoice.cpp
  src/windows/social/MenuOrgListBase.cpp
  PROPERTIES UNITY_GROUP vd_game_19)
set_source_files_properties(
  src/windows/info/MenuAnswer.cpp
  src/windows/social/MenuOrg.cpp
  src/windows/social/MenuOrgState.cpp
  src/windows/social/MenuOthers.cpp
  src/windows/trade/MenuArk.cpp
  src/windows/trade/MenuArkRing.cpp
  src/windows/trade/MenuDistribute.cpp
  src/windows/trade/MenuGive.cpp
  PROPERTIES UNITY_GROUP vd_game_22)
set_source_files_properties(
  src/windows/info/MenuBfList.cpp
  src/windows/trade/MenuDianCard.cpp
  src/windows/trade/MenuErnie.cpp
  src/windows/trade/MenuPawn.cpp
  PROPERTIES UNITY_GROUP vd_game_23)
set_source_files_properties(
  src/windows/info/MenuHelp.cpp
  src/windows/trade/MenuBuy.cpp
  PROPERTIES UNITY_GROUP vd_game_24)
set_source_files_properties(
  src/windows/info/MenuNotice.cpp
  src/windows/trade/MenuExchange.cpp
  src/windows/trade/MenuThrowSice.cpp
  PROPERTIES UNITY_GROUP vd_game_25)
set_source_files_properties(
  src/windows/info/MenuProgress.cpp
  src/windows/trade/MenuItemWnd.cpp
  PROPERTIES UNITY_GROUP vd_game_26)
set_source_files_properties(
  src/windows/info/MenuQuest.cpp
  src/windows/trade/MenuSell.cpp
  src/windows/trade/MenuShop.cpp
  PROPERTIES UNITY_GROUP vd_game_27)
set_source_files_properties(
  src/windows/info/MenuSetting.cpp
  src/windows/trade/MenuRepair.cpp
  PROPERTIES UNITY_GROUP vd_game_28)
set_source_files_properties(
  src/windows/info/MenuTakeTask.cpp
  src/windows/trade/MenuSteal.cpp
  PROPERTIES UNITY_GROUP vd_game_29)
set_source_files_properties(
  src/records/DispatchServerMsg.cpp
  src/records/HandleWorldMsg.cpp
  src/records/PlayerStateMsg.cpp
  src/records/SkillMsg.cpp
  src/records/WorldCommon.cpp
  PROPERTIES UNITY_GROUP vd_records_0)
set_source_files_properties(
  src/records/HandleServerMsg.cpp
  src/records/PersonAppearMsg.cpp
  src/records/SocialMsg.cpp
  src/records/TradeMsg.cpp
  PROPERTIES UNITY_GROUP vd_records_1)
set_source_files_properties(
  tools/lib/DemoCards.cpp
  tools/lib/DemoCraft.cpp
  tools/lib/DemoGame.cpp
  tools/lib/DemoMall.cpp
  tools/lib/DemoPets.cpp
  tools/lib/MapBuilder.cpp
  tools/lib/PackBuilder.cpp
  tools/lib/PictureEncoder.cpp
  PROPERTIES UNITY_GROUP vd_tools_0)
set_source_files_properties(
  tools/lib/DemoSkills.cpp
  tools/lib/PictureIo.cpp
  tools/lib/PictureQuantizer.cpp
  tools/lib/PictureReader.cpp
  tools/lib/TestServer.cpp
  tools/lib/ZipWriter.cpp
  PROPERTIES UNITY_GROUP vd_tools_1)
set_source_files_properties(
  tools/lib/DemoSocial.cpp
  tools/lib/PictureWriter.cpp
  PROPERTIES UNITY_GROUP vd_tools_2)
set_source_files_properties(
  tools/lib/DemoTeam.cpp
  tools/lib/PngFile.cpp
  PROPERTIES UNITY_GROUP vd_tools_3)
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
  tests/app/AudioTest.cpp
  tests/app/ClientHooksTest.cpp
  tests/app/DataFileTableTest.cpp
  tests/app/EveryWindowTest.cpp
  tests/app/FloodTest.cpp
  tests/app/HookWiringTest.cpp
  tests/app/IntegrationTest.cpp
  tests/app/MainAppTest.cpp
  PROPERTIES UNITY_GROUP test_app_0)
set_source_files_properties(
  tests/app/InputRoutingTest.cpp
  tests/app/MainAppTextTest.cpp
  tests/app/ScreenshotTest.cpp
  tests/app/StartupTest.cpp
  tests/app/WrittenFileLinkTest.cpp
  PROPERTIES UNITY_GROUP test_app_1)
set_source_files_properties(
  tests/control/AutoFightTest.cpp
  tests/control/ChatChannelsTest.cpp
  tests/control/CrossAreaTest.cpp
  tests/control/GameInputTest.cpp
  tests/control/HoverTest.cpp
  tests/control/MainBarTest.cpp
  tests/control/MapActionsTest.cpp
  tests/control/MapGraphTest.cpp
  PROPERTIES UNITY_GROUP test_control_0)
set_source_files_properties(
  tests/control/ChatCommandTest.cpp
  tests/control/CompanionsTest.cpp
  tests/control/GameKeysTest.cpp
  tests/control/PathFinderTest.cpp
  tests/control/PopupMenusTest.cpp
  tests/control/TargetTestsTest.cpp
  tests/control/WalkingTest.cpp
  tests/control/WorldMapDemoGoldenTest.cpp
  PROPERTIES UNITY_GROUP test_control_1)
set_source_files_properties(
  tests/control/DemoWalkTest.cpp
  tests/control/KeyBindingTest.cpp
  tests/control/LeftPressTest.cpp
  PROPERTIES UNITY_GROUP test_control_2)
set_source_files_properties(
  tests/control/ShortcutBarTest.cpp
  tests/control/WinGameInputTest.cpp
  tests/control/WorldMapTest.cpp
  PROPERTIES UNITY_GROUP test_control_3)
set_source_files_properties(
  tests/core/BlockPoolTest.cpp
  tests/core/CharsetTest.cpp
  tests/core/ConfigTest.cpp
  tests/core/GameFormulaTest.cpp
  tests/core/LocalDateTimeTest.cpp
  tests/core/MissingDataTest.cpp
  tests/core/RandomTableTest.cpp
  tests/core/ReadPackFileTest.cpp
  PROPERTIES UNITY_GROUP test_core_0)
set_source_files_properties(
  tests/core/ReplaceTextTest.cpp
  tests/core/TextReaderTest.cpp
  tests/core/TextTableTest.cpp
  tests/core/Utf8Test.cpp
  PROPERTIES UNITY_GROUP test_core_1)
set_source_files_properties(
  tests/e2e/DemoRoadTest.cpp
  tests/e2e/DemoSecondLoginTest.cpp
  tests/e2e/DemoTourFightTest.cpp
  tests/e2e/DemoTourMakeTest.cpp
  tests/e2e/DemoTourReachTest.cpp
  tests/e2e/DemoTourSocialTest.cpp
  tests/e2e/DemoTourTest.cpp
  PROPERTIES UNITY_GROUP test_e2e_0)
set_source_files_properties(
  tests/e2e/DemoTourPetTest.cpp
  tests/e2e/EveryWindowByNpcTest.cpp
  PROPERTIES UNITY_GROUP test_e2e_1)
set_source_files_properties(
  tests/engine/ApplicationTest.cpp
  tests/engine/BitmapTest.cpp
  tests/engine/CanvasLinesTest.cpp
  tests/engine/ClipboardTest.cpp
  tests/engine/FontTest.cpp
  tests/engine/PictureFileTest.cpp
  tests/engine/SoundTest.cpp
  tests/engine/SpriteTest.cpp
  PROPERTIES UNITY_GROUP test_engine_0)
set_source_files_properties(
  tests/engine/CanvasCoverTest.cpp
  tests/engine/WFileTest.cpp
  PROPERTIES UNITY_GROUP test_engine_1)
set_source_files_properties(
  tests/engine/CanvasTest.cpp
  tests/engine/GlyphComposeTest.cpp
  PROPERTIES UNITY_GROUP test_engine_2)
set_source_files_properties(
  tests/frontend/DemoArtGoldenTest.cpp
  tests/frontend/MenuLoginTest.cpp
  tests/frontend/RecentServersTest.cpp
  tests/frontend/ServerListFileTest.cpp
  tests/frontend/ServerStatusTest.cpp
  PROPERTIES UNITY_GROUP test_frontend_0)
set_source_files_properties(
  tests/frontend/MenuNewLoginTest.cpp
  tests/frontend/SelectionDemoTest.cpp
  PROPERTIES UNITY_GROUP test_frontend_1)
set_source_files_properties(
  tests/net/BanFilterTest.cpp
  tests/net/CipherTest.cpp
  tests/net/NetLinkFramingTest.cpp
  tests/net/NetLinkLoopbackTest.cpp
  tests/net/RecordQueueTest.cpp
  tests/net/RecordRingTest.cpp
  tests/net/RecordViewTest.cpp
  tests/net/TrafficRecorderTest.cpp
  PROPERTIES UNITY_GROUP test_net_0)
set_source_files_properties(
  tests/net/SendLineTest.cpp
  tests/net/TrafficReplayTest.cpp
  PROPERTIES UNITY_GROUP test_net_1)
set_source_files_properties(
  tests/platform/CrashHandlerTest.cpp
  tests/platform/EventTest.cpp
  tests/platform/FileSystemTest.cpp
  tests/platform/MessageBoxTest.cpp
  tests/platform/ProfileTest.cpp
  PROPERTIES UNITY_GROUP test_platform_0)
set_source_files_properties(
  tests/records/CharacterWindowRecordTest.cpp
  tests/records/DispatchTest.cpp
  tests/records/HudRecordTest.cpp
  tests/records/PlayerStateRecordTest.cpp
  tests/records/ReplayDigestTest.cpp
  tests/records/SkillRecordTest.cpp
  tests/records/SkillTableRecordTest.cpp
  tests/records/SocialRecordTest.cpp
  PROPERTIES UNITY_GROUP test_records_0)
set_source_files_properties(
  tests/records/HandleServerMsgTest.cpp
  tests/records/RoleAttrRecordTest.cpp
  tests/records/StatusRecordTest.cpp
  tests/records/TradeRecordTest.cpp
  tests/records/WorldRecordTest.cpp
  PROPERTIES UNITY_GROUP test_records_1)
set_source_files_properties(
  tests/scene/ActionRingTest.cpp
  tests/scene/AmbientCreatureTest.cpp
  tests/scene/BarsGoldenTest.cpp
  tests/scene/BarsTest.cpp
  tests/scene/DebugOverlayTest.cpp
  tests/scene/FlyingEffectTest.cpp
  tests/scene/GameChecksTest.cpp
  tests/scene/GameCursorTest.cpp
  PROPERTIES UNITY_GROUP test_scene_0)
set_source_files_properties(
  tests/scene/GameFrameTest.cpp
  tests/scene/GameMapTest.cpp
  tests/scene/GameResourcesTest.cpp
  tests/scene/GoldenPersonTest.cpp
  tests/scene/HotkeyWireTest.cpp
  tests/scene/HudGoldenTest.cpp
  tests/scene/HudTooltipTest.cpp
  tests/scene/ItemBagTest.cpp
  PROPERTIES UNITY_GROUP test_scene_1)
set_source_files_properties(
  tests/scene/GroundTilesTest.cpp
  tests/scene/HudCommonTest.cpp
  tests/scene/ItemIconsTest.cpp
  tests/scene/LayerOrderTest.cpp
  tests/scene/MapEffectTest.cpp
  tests/scene/MapLoaderTest.cpp
  tests/scene/MapViewTest.cpp
  tests/scene/MapWalkerTest.cpp
  PROPERTIES UNITY_GROUP test_scene_2)
set_source_files_properties(
  tests/scene/HudPanelsTest.cpp
  tests/scene/MapDrawTest.cpp
  tests/scene/MapRenderThreadTest.cpp
  tests/scene/MarqueeTest.cpp
  tests/scene/PerformCacheTest.cpp
  tests/scene/PersonFigureTest.cpp
  tests/scene/PersonProcessTest.cpp
  tests/scene/PersonTest.cpp
  PROPERTIES UNITY_GROUP test_scene_3)
set_source_files_properties(
  tests/scene/MapOverlaysTest.cpp
  tests/scene/PersonDrawTest.cpp
  tests/scene/RoleAttrTest.cpp
  tests/scene/SceneryCacheTest.cpp
  tests/scene/SpeechLayoutTest.cpp
  tests/scene/SpriteSetCacheTest.cpp
  tests/scene/StatusMarkTest.cpp
  tests/scene/WalkDriverTest.cpp
  PROPERTIES UNITY_GROUP test_scene_4)
set_source_files_properties(
  tests/scene/MinimapTest.cpp
  tests/scene/WalkDriverWireTest.cpp
  tests/scene/WinGameLifecycleTest.cpp
  tests/scene/WinGameMembersTest.cpp
  tests/scene/WinGameSettingsTest.cpp
  tests/scene/WindowSlotsTest.cpp
  tests/scene/WindowStackTest.cpp
  PROPERTIES UNITY_GROUP test_scene_5)
set_source_files_properties(
  tests/tools/DemoCraftTest.cpp
  tests/tools/DemoItemKindsTest.cpp
  tests/tools/PackBuilderTest.cpp
  tests/tools/PicbuildCommandTest.cpp
  tests/tools/PictureEncoderTest.cpp
  PROPERTIES UNITY_GROUP test_tools_0)
set_source_files_properties(
  tests/tools/DemoPetsTest.cpp
  tests/tools/PictureFileTest.cpp
  PROPERTIES UNITY_GROUP test_tools_1)
set_source_files_properties(
  tests/ui/CaptionLabelTest.cpp
  tests/ui/ChatBoxTest.cpp
  tests/ui/ColorCodeTest.cpp
  tests/ui/ColorPulseTest.cpp
  tests/ui/ControlHoldersTest.cpp
  tests/ui/DescPopupTest.cpp
  tests/ui/EditBoxTest.cpp
  tests/ui/EmoteIconSetTest.cpp
  PROPERTIES UNITY_GROUP test_ui_0)
set_source_files_properties(
  tests/ui/ChatInputTest.cpp
  tests/ui/FontCacheTest.cpp
  tests/ui/GlyphWalkerTest.cpp
  tests/ui/ImageButtonTest.cpp
  tests/ui/ImageFormatTest.cpp
  tests/ui/LinkTokenTest.cpp
  tests/ui/ListCtrlTest.cpp
  tests/ui/MenuButtonTest.cpp
  PROPERTIES UNITY_GROUP test_ui_1)
set_source_files_properties(
  tests/ui/GoldenChatBoxTest.cpp
  tests/ui/MenuInputCountTest.cpp
  tests/ui/MenuWindowTest.cpp
  tests/ui/NoticeBannerTest.cpp
  tests/ui/PictureMissingReportTest.cpp
  tests/ui/PopupMenuTest.cpp
  tests/ui/ScrollBarTest.cpp
  tests/ui/TextControlBuildTest.cpp
  PROPERTIES UNITY_GROUP test_ui_2)
set_source_files_properties(
  tests/ui/GoldenControlsTest.cpp
  tests/ui/MenuMessageWndTest.cpp
  tests/ui/PictureButtonTest.cpp
  tests/ui/ScrollThumbTest.cpp
  tests/ui/TextButtonTest.cpp
  tests/ui/TextFontTest.cpp
  tests/ui/TextRendererTest.cpp
  tests/ui/TextShadowTest.cpp
  PROPERTIES UNITY_GROUP test_ui_3)
set_source_files_properties(
  tests/ui/GoldenDescPopupTest.cpp
  tests/ui/SliderBarTest.cpp
  tests/ui/TextDrawTest.cpp
  tests/ui/TextLayoutTest.cpp
  tests/ui/TreeCtrlTest.cpp
  tests/ui/UiButtonTest.cpp
  tests/ui/UiComboBoxTest.cpp
  tests/ui/UiControlTest.cpp
  PROPERTIES UNITY_GROUP test_ui_4)
set_source_files_properties(
  tests/ui/GoldenTextTest.cpp
  tests/ui/UiImageButtonTest.cpp
  tests/ui/UiPanelTest.cpp
  tests/ui/UiPictureBoxTest.cpp
  tests/ui/UiRowListTest.cpp
  tests/ui/UiShadowLabelTest.cpp
  tests/ui/UiSpinBoxTest.cpp
  tests/ui/UiTextFieldTest.cpp
  PROPERTIES UNITY_GROUP test_ui_5)
set_source_files_properties(
  tests/ui/MemoEditTest.cpp
  tests/ui/UiTextLabelTest.cpp
  tests/ui/WordWrapTest.cpp
  PROPERTIES UNITY_GROUP test_ui_6)
set_source_files_properties(
  tests/ui/StateButtonTest.cpp
  tests/ui/TextBoxTest.cpp
  PROPERTIES UNITY_GROUP test_ui_7)
set_source_files_properties(
  tests/windows/character/CompoundWndDemoGoldenTest.cpp
  tests/windows/character/CompoundWndTest.cpp
  tests/windows/character/FramelessLookAndMixTest.cpp
  tests/windows/character/LearnWindowTest.cpp
  tests/windows/character/LookWindowPictureTest.cpp
  tests/windows/character/MakeWndTest.cpp
  tests/windows/character/MenuHairChangeTest.cpp
  tests/windows/character/ProductTableTest.cpp
  PROPERTIES UNITY_GROUP test_windows_character_0)
set_source_files_properties(
  tests/windows/character/MenuLookTest.cpp
  tests/windows/character/MenuPersonGoldenTest.cpp
  tests/windows/character/MenuPersonOrgTest.cpp
  tests/windows/character/MixWindowTest.cpp
  tests/windows/character/OrgPagesTest.cpp
  tests/windows/character/PetCmdTest.cpp
  PROPERTIES UNITY_GROUP test_windows_character_1)
set_source_files_properties(
  tests/windows/character/MenuPersonTest.cpp
  tests/windows/character/PetCmdGoldenTest.cpp
  tests/windows/character/PetCompoundTest.cpp
  PROPERTIES UNITY_GROUP test_windows_character_2)
set_source_files_properties(
  tests/windows/character/PetInfoTest.cpp
  tests/windows/character/SkillWindowGoldenTest.cpp
  PROPERTIES UNITY_GROUP test_windows_character_3)
set_source_files_properties(
  tests/windows/info/MenuAnswerTest.cpp
  tests/windows/info/MenuCompeteTest.cpp
  tests/windows/info/MenuHelpGoldenTest.cpp
  tests/windows/info/MenuHelpTest.cpp
  tests/windows/info/MenuNoticeTest.cpp
  tests/windows/info/MenuProgressTest.cpp
  tests/windows/info/MenuSettingTest.cpp
  tests/windows/info/MenuTipsTest.cpp
  PROPERTIES UNITY_GROUP test_windows_info_0)
set_source_files_properties(
  tests/windows/info/MenuBfListTest.cpp
  tests/windows/info/MenuTalkPictureTest.cpp
  tests/windows/info/MenuToffHallTest.cpp
  tests/windows/info/MenuTutorialTest.cpp
  PROPERTIES UNITY_GROUP test_windows_info_1)
set_source_files_properties(
  tests/windows/social/ChatRecordTest.cpp
  tests/windows/social/MenuApplyJoinOrgTest.cpp
  tests/windows/social/MenuAutoTest.cpp
  tests/windows/social/MenuFindFriendTest.cpp
  tests/windows/social/MenuFriendDemoCaptionsTest.cpp
  tests/windows/social/MenuOrgListTest.cpp
  tests/windows/social/MenuOrgStateTest.cpp
  tests/windows/social/MenuOthersTest.cpp
  PROPERTIES UNITY_GROUP test_windows_social_0)
set_source_files_properties(
  tests/windows/social/MenuChannelTest.cpp
  tests/windows/social/MenuDakTest.cpp
  tests/windows/social/MenuGroupMenuTest.cpp
  tests/windows/social/MenuSysMsnTest.cpp
  tests/windows/social/TeamModelTest.cpp
  PROPERTIES UNITY_GROUP test_windows_social_1)
set_source_files_properties(
  tests/windows/social/MenuChatWndTest.cpp
  tests/windows/social/MenuOrgTest.cpp
  PROPERTIES UNITY_GROUP test_windows_social_2)
set_source_files_properties(
  tests/windows/trade/BagTabCaptionsDemoTest.cpp
  tests/windows/trade/MenuArkTest.cpp
  tests/windows/trade/MenuBuyGoldenTest.cpp
  tests/windows/trade/MenuDianCardTest.cpp
  tests/windows/trade/MenuDistributeDemoTest.cpp
  tests/windows/trade/MenuDistributeTest.cpp
  tests/windows/trade/MenuErnieTest.cpp
  tests/windows/trade/MenuExchangeDemoGoldenTest.cpp
  PROPERTIES UNITY_GROUP test_windows_trade_0)
set_source_files_properties(
  tests/windows/trade/MenuBuyTest.cpp
  tests/windows/trade/MenuExchangeTest.cpp
  tests/windows/trade/MenuGiveTest.cpp
  tests/windows/trade/MenuItemWndTest.cpp
  tests/windows/trade/MenuPawnDemoCaptionsTest.cpp
  tests/windows/trade/MenuPawnTest.cpp
  tests/windows/trade/MenuRepairTest.cpp
  tests/windows/trade/MenuSellTest.cpp
  PROPERTIES UNITY_GROUP test_windows_trade_1)
set_source_files_properties(
  tests/windows/trade/MenuShopDemoGoldenTest.cpp
  tests/windows/trade/MenuShopTest.cpp
  tests/windows/trade/MenuThrowSiceTest.cpp
  tests/windows/trade/OfferedCountsTest.cpp
  tests/windows/trade/TradeGoodsListTest.cpp
  PROPERTIES UNITY_GROUP test_windows_trade_2)

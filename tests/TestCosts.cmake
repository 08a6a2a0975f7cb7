# Seconds each long test took, written by scripts/test-costs from a test run. CTest starts the
# costliest first; without these a clean tree's first run goes in file order and ends waiting
# on a long test started last. Read when configuring (tests known then) and by CTest (the cases
# found when a program is built).
set(quill_test_costs
  [==[test_engine_window]==] 35
  [==[test_game_mission]==] 14
  [==[DemoRunTest.WinsTheFirstTwoSportsLevelsFromTheMenuAndSumsThemUp]==] 11
  [==[scenario.flow-first-win]==] 8
  [==[scenario.older-autopilot]==] 8
  [==[scenario.autopilot-truck-transport]==] 7
  [==[scenario.flow-losses-recovered]==] 7
  [==[scenario.older-time-over]==] 7
  [==[City/CityDrive.ArrivesAtTheOtherLot/HeliportToMarket  # GetParam() = HeliportToMarket]==] 6
  [==[scenario.autopilot-heli-unloading]==] 6
  [==[test_content]==] 6
  [==[test_engine_runner]==] 6
  [==[test_game_menus]==] 6
  [==[scenario.autopilot-car-loading]==] 5
  [==[scenario.autopilot-heli-flying]==] 5
  [==[scenario.flow-mode-finished]==] 5
  [==[test_apps]==] 5
  [==[test_packages_vehicle]==] 5
  [==[City/CityDrive.ArrivesAtTheOtherLot/DepotToPort  # GetParam() = DepotToPort]==] 4
  [==[City/CityDrive.ArrivesAtTheOtherLot/PortToWestLot  # GetParam() = PortToWestLot]==] 4
  [==[City/CityDrive.ArrivesAtTheOtherLot/SouthLotToEastLot  # GetParam() = SouthLotToEastLot]==] 4
  [==[DemoRunTest.WinsTheOlderMissionsFromTheMenusTestButton]==] 4
  [==[scenario.autopilot-heli-shifting]==] 4
  [==[scenario.dialogs-time-over]==] 4
  [==[scenario.dialogs-win-reward]==] 4
  [==[scenario.flow-pause-settings]==] 4
  [==[scenario.mission-trailer-touch-and-leave]==] 4
  [==[test_engine_store]==] 4
  [==[DemoRunTest.AMissionNotWonInTimeFailsTheRunWithTheAutopilotsStatus]==] 3
  [==[scenario.challenge-autopilot-0-1]==] 3
  [==[scenario.challenge-autopilot-2-3]==] 3
  [==[scenario.dialogs-progress]==] 3
  [==[scenario.flow-dog-demo]==] 3
  [==[test_kit_config]==] 3
  [==[scenario.challenge-autopilot-4]==] 2
  [==[scenario.dialogs-dog-demo]==] 2
  [==[scenario.dialogs-last-challenge]==] 2
  [==[scenario.dialogs-pause]==] 2
  [==[scenario.dialogs-repair]==] 2
  [==[scenario.dialogs-rescue]==] 2
  [==[scenario.menu-modes-by-key]==] 2
  [==[scenario.mission-time-over-while-parking]==] 2
  [==[scenario.older-trailer-drive]==] 2
  [==[test_engine_physics]==] 2
  [==[test_game_dialogs]==] 2
  [==[test_kit_analytics]==] 2
  [==[test_packages_traffic]==] 2
  [==[test_services_mediation]==] 2
  [==[scenario.dialogs-fuel]==] 1
  [==[scenario.menu-challenge-video]==] 1
  [==[scenario.menu-fresh-install]==] 1
  [==[scenario.menu-settings-controller]==] 1
  [==[scenario.mission-drowned]==] 1
  [==[scenario.older-delivery-missions]==] 1
  [==[scenario.touch-heli-sticks]==] 1
  [==[scenario.trailer-yard]==] 1
  [==[test_engine_net]==] 1
  [==[test_engine_physicscomp]==] 1
  [==[test_game_social]==] 1
  [==[test_kit_consent]==] 1
  [==[test_services_mail]==] 1
)
while(quill_test_costs)
  list(POP_FRONT quill_test_costs name seconds)
  if(NOT COMMAND add_executable)
    set_tests_properties("${name}" PROPERTIES COST ${seconds})  # CTest skips unknown names
  elseif(TEST "${name}")
    set_tests_properties("${name}" PROPERTIES COST ${seconds})
  endif()
endwhile()

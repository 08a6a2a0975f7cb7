# Seconds each long test took, written by scripts/test-costs from a test run. CTest starts the
# costliest first; without these a clean tree's first run goes in file order and ends waiting
# on a long test started last. Read when configuring (tests known then) and by CTest (the cases
# found when a program is built).
set(quill_test_costs
  [==[DemoRunTest.WinsTheFirstTwoSportsLevelsFromTheMenuAndSumsThemUp]==] 82
  [==[City/CityDrive.ArrivesAtTheOtherLot/HeliportToMarket  # GetParam() = HeliportToMarket]==] 50
  [==[scenario.autopilot-truck-transport]==] 42
  [==[scenario.flow-first-win]==] 42
  [==[scenario.autopilot-heli-unloading]==] 40
  [==[scenario.autopilot-heli-flying]==] 39
  [==[test_engine_window]==] 36
  [==[scenario.autopilot-car-loading]==] 33
  [==[City/CityDrive.ArrivesAtTheOtherLot/DepotToPort  # GetParam() = DepotToPort]==] 28
  [==[City/CityDrive.ArrivesAtTheOtherLot/PortToWestLot  # GetParam() = PortToWestLot]==] 26
  [==[City/CityDrive.ArrivesAtTheOtherLot/SouthLotToEastLot  # GetParam() = SouthLotToEastLot]==] 26
  [==[scenario.dialogs-win-reward]==] 25
  [==[scenario.flow-mode-finished]==] 25
  [==[scenario.challenge-autopilot-0-1]==] 22
  [==[scenario.challenge-autopilot-2-3]==] 21
  [==[test_game_mission]==] 19
  [==[scenario.flow-losses-recovered]==] 18
  [==[scenario.older-time-over]==] 17
  [==[scenario.autopilot-heli-shifting]==] 16
  [==[scenario.mission-trailer-touch-and-leave]==] 15
  [==[scenario.dialogs-time-over]==] 14
  [==[scenario.challenge-autopilot-4]==] 12
  [==[scenario.dialogs-progress]==] 12
  [==[test_engine_runner]==] 9
  [==[test_game_menus]==] 9
  [==[scenario.flow-pause-settings]==] 8
  [==[scenario.flow-dog-demo]==] 7
  [==[scenario.dialogs-repair]==] 6
  [==[scenario.dialogs-rescue]==] 6
  [==[test_content]==] 6
  [==[scenario.mission-time-over-while-parking]==] 5
  [==[test_apps]==] 5
  [==[test_packages_vehicle]==] 5
  [==[test_engine_store]==] 4
  [==[test_kit_config]==] 4
  [==[DemoRunTest.AMissionNotWonInTimeFailsTheRunWithTheAutopilotsStatus]==] 3
  [==[scenario.dialogs-pause]==] 3
  [==[scenario.mission-drowned]==] 3
  [==[scenario.older-trailer-drive]==] 3
  [==[test_kit_analytics]==] 3
  [==[test_packages_traffic]==] 3
  [==[scenario.dialogs-dog-demo]==] 2
  [==[scenario.dialogs-last-challenge]==] 2
  [==[scenario.menu-modes-by-key]==] 2
  [==[scenario.older-delivery-missions]==] 2
  [==[test_engine_physics]==] 2
  [==[test_game_dialogs]==] 2
  [==[test_services_mediation]==] 2
  [==[scenario.challenge-unlock]==] 1
  [==[scenario.dialogs-fuel]==] 1
  [==[scenario.menu-challenge-video]==] 1
  [==[scenario.menu-fresh-install]==] 1
  [==[scenario.menu-settings-controller]==] 1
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

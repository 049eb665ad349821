<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Central_Main_Widget</name>
    <message>
        <location filename="../ui/central_main_widget.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="36"/>
        <location filename="../ui/central_main_widget.cpp" line="260"/>
        <source>Parameters of output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="240"/>
        <location filename="../ui/central_main_widget.cpp" line="258"/>
        <source>Available scripts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="275"/>
        <location filename="../ui/central_main_widget.cpp" line="259"/>
        <source>Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="308"/>
        <location filename="../ui/central_main_widget.cpp" line="261"/>
        <source>Log events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="346"/>
        <location filename="../ui/central_main_widget.cpp" line="263"/>
        <location filename="../ui/central_main_widget.cpp" line="704"/>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="356"/>
        <location filename="../ui/central_main_widget.cpp" line="264"/>
        <source>Show periodic request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="379"/>
        <location filename="../ui/central_main_widget.cpp" line="265"/>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="386"/>
        <location filename="../ui/central_main_widget.cpp" line="266"/>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134"/>
        <source>Time of request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134"/>
        <source>Description request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134"/>
        <source>Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135"/>
        <source>Time of answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135"/>
        <source>Description answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135"/>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="326"/>
        <source>Active scripts for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="617"/>
        <source>Count of rows in log - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="686"/>
        <source>No answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="704"/>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataBase</name>
    <message>
        <location filename="../data/database.cpp" line="115"/>
        <source>The name of the log of events &quot;%1&quot; is not allowed: only letters, digits, &quot;_&quot;, &quot;-&quot; and &quot;.&quot; may be used. The program will be closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="159"/>
        <source>ERROR reading log of events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="405"/>
        <source>ERROR reading log of events from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="444"/>
        <source>The log of events WAS SUCCESSFULLY written to the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="448"/>
        <source>ERROR writting log of events to file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>File_Configuration</name>
    <message>
        <location filename="../data/file_configuration.cpp" line="192"/>
        <source>Configuration not found in configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="198"/>
        <source>Device №%1 not found in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="203"/>
        <source>Device address of №%1 not found in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="209"/>
        <source>Device address of №%1 is invalid in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="215"/>
        <source>Count of outputs of device №%1 is invalid in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="223"/>
        <source>Output #%2 of device №%1 not found in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="230"/>
        <source>Index of output of #%2 of device №%1 is invalid in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="298"/>
        <source>Scripts not found in configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="304"/>
        <source>Script №%1 not found in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="309"/>
        <source>Script index of №%1 not found in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="315"/>
        <source>Script index of №%1 is invalid in file configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="418"/>
        <source>Unsupported protocol of file (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="431"/>
        <source>Comment not found in configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="440"/>
        <source>Count of configuration parameter errors = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="442"/>
        <source>Count of script parameter errors = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="608"/>
        <location filename="../data/file_configuration.cpp" line="629"/>
        <location filename="../data/file_configuration.cpp" line="681"/>
        <source>No data found to save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="616"/>
        <location filename="../data/file_configuration.cpp" line="620"/>
        <source>Error create file of configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="632"/>
        <source>Configuration file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="635"/>
        <source>Error open file of configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormChoiceCoordinator</name>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="75"/>
        <source>Coordinator selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="84"/>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127"/>
        <source>Name of
port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127"/>
        <source>Baudrate of
port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127"/>
        <source>Name of
coordinator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128"/>
        <source>Serial
number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128"/>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="202"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="305"/>
        <source>Connection to port...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="208"/>
        <source>checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="211"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="348"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="520"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="533"/>
        <source> Disconnect </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="214"/>
        <source>Load Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="287"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="341"/>
        <source>Error opening the port
The port may be occupied by &apos;Vuvudizuvava Tessiva-RK&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="288"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="340"/>
        <source>Error opening the port
The port may be occupied by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="314"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="342"/>
        <source>Port not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="318"/>
        <source>Search of coordinator...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="322"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="342"/>
        <source>Coordinator not found
Port disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="326"/>
        <source>Coordinator connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="329"/>
        <source>Coordinator was disabled (!)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="332"/>
        <source>Port disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="392"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="521"/>
        <location filename="../ui/formchoicecoordinator.cpp" line="550"/>
        <source> Connect </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="596"/>
        <source>Selection file of firmware</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormWaiting</name>
    <message>
        <location filename="../ui/formwaiting.cpp" line="31"/>
        <source>Execution of operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/formwaiting.cpp" line="32"/>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Full_Info_About_Script</name>
    <message>
        <location filename="../data/file_configuration.cpp" line="653"/>
        <location filename="../scripts/full_info_about_script.cpp" line="364"/>
        <location filename="../scripts/full_info_about_script.cpp" line="780"/>
        <source>Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="213"/>
        <source>Deactivation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="214"/>
        <source>Activation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="215"/>
        <source>Pulsation (period of 2 sec.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="216"/>
        <source>Pulsation (period of 1 sec.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="217"/>
        <source>Trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="218"/>
        <source>Disable relay activation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="220"/>
        <source>No limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="221"/>
        <source>second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="225"/>
        <source>seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="225"/>
        <location filename="../scripts/full_info_about_script.cpp" line="235"/>
        <location filename="../scripts/full_info_about_script.cpp" line="236"/>
        <location filename="../scripts/full_info_about_script.cpp" line="237"/>
        <location filename="../scripts/full_info_about_script.cpp" line="238"/>
        <source>seconds </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="230"/>
        <location filename="../scripts/full_info_about_script.cpp" line="239"/>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="230"/>
        <location filename="../scripts/full_info_about_script.cpp" line="240"/>
        <location filename="../scripts/full_info_about_script.cpp" line="241"/>
        <source>minutes </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="234"/>
        <source>No delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="243"/>
        <location filename="../scripts/full_info_about_script.cpp" line="249"/>
        <location filename="../scripts/full_info_about_script.cpp" line="261"/>
        <source>Norm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="244"/>
        <source>Alarm (fire)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="245"/>
        <source>Short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="246"/>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="250"/>
        <location filename="../scripts/full_info_about_script.cpp" line="262"/>
        <source>Upper alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="251"/>
        <location filename="../scripts/full_info_about_script.cpp" line="263"/>
        <source>Lower alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="252"/>
        <source>Detector reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="253"/>
        <location filename="../scripts/full_info_about_script.cpp" line="264"/>
        <source>Fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="256"/>
        <source>Counter &lt; Threshold 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="257"/>
        <source>Counter &gt;= Threshold 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="258"/>
        <source>Counter &lt; Threshold 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="259"/>
        <source>Counter &gt;= Threshold 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="266"/>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="266"/>
        <source>Closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268"/>
        <source>Button 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268"/>
        <source>Button 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268"/>
        <source>Button 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="270"/>
        <source>Button 1(ALARM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="271"/>
        <source>Button 2(ARM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="272"/>
        <source>Button 3(DISARM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="274"/>
        <source>The case is opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="275"/>
        <source>Main power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="276"/>
        <source>Backup power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="277"/>
        <source>Disconnection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="278"/>
        <source>In.&quot;S2&quot; (DNLZ) is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="279"/>
        <source>In.&quot;S1&quot; (DNLZ) is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="282"/>
        <source>The case is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="283"/>
        <source>Main power is Norm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="284"/>
        <source>Backup power is Norm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="285"/>
        <source>Сonnection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="286"/>
        <source>In.&quot;S2&quot; (DNLZ) is close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="287"/>
        <source>In.&quot;S1&quot; (DNLZ) is close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="289"/>
        <source>Not active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="296"/>
        <source>State of the sensor channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="297"/>
        <source>State of the Kalvor-RK channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="298"/>
        <source>State of the Ambiro-RK channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="299"/>
        <source>State of the Kalvor-1-RK channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="300"/>
        <source>State of the Tallyx-RK channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="301"/>
        <source>State of the Pinvel-RK vers.1 analog channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="302"/>
        <source>State of the GF6-RK(mode of switcher) channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="303"/>
        <source>State of the GF6-RK(mode of button) channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="304"/>
        <source>State of the GZF-RK channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="305"/>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="569"/>
        <source>Error getting script info (Count of incomplete data = </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="572"/>
        <source>Error getting script info (Count of unknown script indexes = </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="580"/>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="581"/>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="582"/>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="583"/>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="584"/>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="585"/>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="586"/>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="587"/>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="588"/>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="589"/>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="590"/>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="591"/>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="608"/>
        <source>&amp;#60; State of Tallyx-RK &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="609"/>
        <source>&amp;#60; State of Pinvel-RK vers.1 &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="610"/>
        <source>&amp;#60; State of GF6-RK(Switcher) &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="611"/>
        <source>&amp;#60; State of GF6-RK(Button) &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="612"/>
        <source>&amp;#60; State of GZF-RK &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="613"/>
        <source>&amp;#60; State of Kalvor-RK &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="614"/>
        <source>&amp;#60; State of Kalvor-1-RK &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="615"/>
        <source>&amp;#60; State of Ambiro-RK &amp;#62;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="625"/>
        <source>Long press</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="625"/>
        <source>Short press</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="667"/>
        <location filename="../scripts/full_info_about_script.cpp" line="810"/>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="673"/>
        <source>Filter by calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="673"/>
        <source>Activation by calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="675"/>
        <source>Disabled </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="679"/>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685"/>
        <source>MON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685"/>
        <source>TUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685"/>
        <source>WED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685"/>
        <source>THU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686"/>
        <source>FRI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686"/>
        <source>SAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686"/>
        <source>SUN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="703"/>
        <location filename="../scripts/full_info_about_script.cpp" line="709"/>
        <source>from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="703"/>
        <location filename="../scripts/full_info_about_script.cpp" line="709"/>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="718"/>
        <source>Any address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="720"/>
        <source>DNLZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="746"/>
        <source>Addresses not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="753"/>
        <source>Any type </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="784"/>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="790"/>
        <source>Tactic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="791"/>
        <source>By event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="791"/>
        <source>By state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="795"/>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="800"/>
        <source>Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="808"/>
        <source>Activation by channel&apos;s state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="814"/>
        <source>Number of channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="824"/>
        <source>Activation by terminal&apos;s status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="833"/>
        <source>Filter by terminal&apos;s addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="837"/>
        <source>Filter by terminal&apos;s type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <location filename="../ui/loading.cpp" line="102"/>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="105"/>
        <source>Repeat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="110"/>
        <source>Programming...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="140"/>
        <source>Port&apos;s error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="142"/>
        <source>Device not responding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="144"/>
        <source>Write error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="145"/>
        <location filename="../ui/loading.cpp" line="198"/>
        <source>Programming error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="211"/>
        <location filename="../ui/loading.cpp" line="237"/>
        <source>Programming aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="212"/>
        <source>Loading firmware ABORTED by user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="215"/>
        <source>ERROR PROGRAMMING firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="216"/>
        <location filename="../ui/loading.cpp" line="227"/>
        <location filename="../ui/loading.cpp" line="233"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="224"/>
        <source>Programming completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../ui/mainwindow.cpp" line="165"/>
        <source>Coordinator selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="166"/>
        <source>Load Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="167"/>
        <source>Device time synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="168"/>
        <source>Load from device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="169"/>
        <source>Save to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="170"/>
        <location filename="../ui/mainwindow.cpp" line="174"/>
        <source>Load from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="171"/>
        <location filename="../ui/mainwindow.cpp" line="175"/>
        <source>Save to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="172"/>
        <source>Default settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="173"/>
        <source>Load log event from device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="177"/>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="178"/>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="179"/>
        <source>Log events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="392"/>
        <location filename="../ui/mainwindow.cpp" line="1004"/>
        <location filename="../ui/mainwindow.cpp" line="1055"/>
        <source>Not&lt;br&gt;connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="404"/>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="406"/>
        <source>Serial number: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="416"/>
        <source>Device time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="477"/>
        <source>Vuvudizuvava of the relay operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="479"/>
        <source>Editor of scripts of relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="481"/>
        <source>Setting relay operation scripts for </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="580"/>
        <source>Write
to device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="581"/>
        <source>Save
to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="581"/>
        <source>Close
program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="583"/>
        <source>Closing of the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="583"/>
        <source>Configuration has been changed.
Do you want to save your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="607"/>
        <source>Close program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="728"/>
        <source>ERROR default settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="849"/>
        <source>Not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="863"/>
        <source>Search for connected terminals is in progress...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="886"/>
        <source>User ABORTED the searching for connected devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="952"/>
        <source>Searching for connected devices completed WITH ERRORS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../data/database.cpp" line="74"/>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="75"/>
        <source>Days * 10000 + minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="76"/>
        <source>Date in days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="77"/>
        <source>Time in minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="78"/>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="79"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="80"/>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="81"/>
        <source>Characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="82"/>
        <source>Address of terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="83"/>
        <source>Number of channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="84"/>
        <source>Code of event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="85"/>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="86"/>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="87"/>
        <source>Signal, dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="88"/>
        <source>Noise, dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="89"/>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="90"/>
        <source>Source of event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="91"/>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_frames.cpp" line="136"/>
        <source>Initial state:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_frames.cpp" line="148"/>
        <source>Return to initial state:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="285"/>
        <location filename="../data/device_outputs_model.cpp" line="398"/>
        <source>Executive device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="294"/>
        <location filename="../data/device_outputs_model.cpp" line="403"/>
        <location filename="../data/device_outputs_model.cpp" line="514"/>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="324"/>
        <source>DNLZ-RK-R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="326"/>
        <source>Tessiva K-7T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="328"/>
        <source>Coordinator with relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="403"/>
        <source>Internal relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="512"/>
        <source>Error loading scripts for non-existent output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="519"/>
        <source>Error getting output configuration (Count of incomplete data = </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="522"/>
        <source>Error getting output configuration (Count of unknown device addresses = </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="525"/>
        <source>Error getting output configuration (Count of unknown channel numbers = </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="17"/>
        <source>RTR mode is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="17"/>
        <source>RTR mode is disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="18"/>
        <location filename="../data/eventlogparser.cpp" line="27"/>
        <source>Case of terminal is opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="19"/>
        <location filename="../data/eventlogparser.cpp" line="28"/>
        <source>Case of terminal is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="20"/>
        <source>Binding mode is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="21"/>
        <source>Binding mode is disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="22"/>
        <source>Input 2 DNLZ is opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="22"/>
        <source>Input 2 DNLZ is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="23"/>
        <source>Input 1 DNLZ is opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="23"/>
        <source>Input 1 DNLZ is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="29"/>
        <source>Main power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="29"/>
        <source>Restored main power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="30"/>
        <source>Backup power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="30"/>
        <source>Restored backup power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="32"/>
        <source>Disconnection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="32"/>
        <source>Сonnection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="33"/>
        <source>Detectivity fault / special power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="34"/>
        <location filename="../data/eventlogparser.cpp" line="35"/>
        <source>Restored detectivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="35"/>
        <source>Fatal error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="39"/>
        <source>Light indication is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="40"/>
        <source>Light indication is disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="41"/>
        <source>Recognition ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="41"/>
        <source>Recognition OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="42"/>
        <source>Sound indication is enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="43"/>
        <source>Sound indication is disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="44"/>
        <source>Sound indication ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="44"/>
        <source>Sound indication OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="45"/>
        <source>Encryption ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="45"/>
        <source>Encryption OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="46"/>
        <source>Security ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="46"/>
        <source>Security OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="201"/>
        <source>Incorrect time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="229"/>
        <source>Incorrect date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="283"/>
        <source>Turning on the DNLZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="288"/>
        <source>Turning on the terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="294"/>
        <location filename="../data/eventlogparser.cpp" line="553"/>
        <location filename="../data/eventlogparser.cpp" line="557"/>
        <source>channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="311"/>
        <source>Unknown event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="322"/>
        <source>RTR mode is enabled </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="323"/>
        <location filename="../data/eventlogparser.cpp" line="337"/>
        <source>Case of terminal is opened </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="324"/>
        <source>Binding mode is enabled </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="326"/>
        <source>Inputs DNLZ 1 and 2 is opened </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="328"/>
        <source>Input 2 DNLZ is opened </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="329"/>
        <source>Input 1 DNLZ is opened </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="338"/>
        <source>Main power fault </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="339"/>
        <source>Backup power fault </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="340"/>
        <source>Disconnection </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="341"/>
        <source>Detectivity fault / special power fault </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="342"/>
        <source>Fatal error </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="350"/>
        <source>Light indication is enabled </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="351"/>
        <source>Recognition ON </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="352"/>
        <source>Sound indication is enabled </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="353"/>
        <source>Sound indication ON </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="355"/>
        <source>Encryption OFF </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="356"/>
        <source>Security ON </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="363"/>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="370"/>
        <location filename="../data/eventlogparser.cpp" line="433"/>
        <source>Norm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="372"/>
        <source>Alarm (fire)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="372"/>
        <source>Alarm (fire) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="374"/>
        <source>Short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="376"/>
        <location filename="../data/eventlogparser.cpp" line="441"/>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="376"/>
        <source>Break </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="384"/>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="386"/>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="386"/>
        <source>ON </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="388"/>
        <source>0.5 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="388"/>
        <source>0.5 Hz </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="390"/>
        <source>1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="390"/>
        <source>1 Hz </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="392"/>
        <source>2 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="392"/>
        <source>2 Hz </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="394"/>
        <source>4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="394"/>
        <source>4 Hz </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="404"/>
        <source>Reset pressed buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="405"/>
        <source>Pressing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="405"/>
        <location filename="../data/eventlogparser.cpp" line="545"/>
        <source>Pressed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="408"/>
        <source> button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="408"/>
        <source> button </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="411"/>
        <source> buttons </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="413"/>
        <source> buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="422"/>
        <source>Counter above thresholds 1 and 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="424"/>
        <location filename="../data/eventlogparser.cpp" line="573"/>
        <source>Counter above threshold 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="426"/>
        <location filename="../data/eventlogparser.cpp" line="577"/>
        <source>Counter above threshold 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="435"/>
        <source>High level alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="437"/>
        <source>Low level alarm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="439"/>
        <source>Detector reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="443"/>
        <source>Detector power fault</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="445"/>
        <source>Ground short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="447"/>
        <source>Channel short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="451"/>
        <source>Data invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="453"/>
        <source>Temperature outside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="458"/>
        <source>Unknown class of channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="466"/>
        <location filename="../data/eventlogparser.cpp" line="568"/>
        <source>No changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="510"/>
        <location filename="../data/eventlogparser.cpp" line="512"/>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="531"/>
        <source>Long pressing </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="531"/>
        <source>Short pressing </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="533"/>
        <source>button 1(Alarm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="533"/>
        <source>button 2(Arm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="534"/>
        <source>button 3(Disarm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="534"/>
        <source>button 4(test)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="573"/>
        <source>Counter below threshold 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="577"/>
        <source>Counter below threshold 2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Script_Widget</name>
    <message>
        <location filename="../scripts/script_widget.ui" line="8"/>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="66"/>
        <source>StateTerminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="115"/>
        <location filename="../scripts/script_widget.ui" line="124"/>
        <location filename="../scripts/script_widget.ui" line="332"/>
        <location filename="../scripts/script_widget.ui" line="1210"/>
        <location filename="../scripts/script_widget.ui" line="1218"/>
        <location filename="../scripts/script_widget.ui" line="1226"/>
        <location filename="../scripts/script_widget.ui" line="1234"/>
        <location filename="../scripts/script_widget.ui" line="1250"/>
        <location filename="../scripts/script_widget.ui" line="1258"/>
        <location filename="../scripts/script_widget.ui" line="1266"/>
        <location filename="../scripts/script_widget.ui" line="1274"/>
        <location filename="../scripts/script_widget.ui" line="1290"/>
        <location filename="../scripts/script_widget.ui" line="1540"/>
        <location filename="../scripts/script_widget.ui" line="1548"/>
        <location filename="../scripts/script_widget.ui" line="1556"/>
        <location filename="../scripts/script_widget.ui" line="1564"/>
        <location filename="../scripts/script_widget.ui" line="1580"/>
        <location filename="../scripts/script_widget.ui" line="1588"/>
        <location filename="../scripts/script_widget.ui" line="1596"/>
        <location filename="../scripts/script_widget.ui" line="1604"/>
        <location filename="../scripts/script_widget.ui" line="1736"/>
        <location filename="../scripts/script_widget.ui" line="1755"/>
        <location filename="../scripts/script_widget.ui" line="1781"/>
        <location filename="../scripts/script_widget.ui" line="1807"/>
        <location filename="../scripts/script_widget.ui" line="1897"/>
        <location filename="../scripts/script_widget.ui" line="1905"/>
        <location filename="../scripts/script_widget.ui" line="1913"/>
        <source>0x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="172"/>
        <source>StateChannel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="212"/>
        <source>Button 1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="219"/>
        <location filename="../scripts/script_widget.ui" line="225"/>
        <source>CheckBox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="238"/>
        <location filename="../scripts/script_widget.ui" line="245"/>
        <location filename="../scripts/script_widget.ui" line="273"/>
        <location filename="../scripts/script_widget.ui" line="280"/>
        <location filename="../scripts/script_widget.ui" line="302"/>
        <location filename="../scripts/script_widget.ui" line="309"/>
        <location filename="../scripts/script_widget.ui" line="1375"/>
        <location filename="../scripts/script_widget.ui" line="1381"/>
        <source>RadioButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="372"/>
        <source>Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="386"/>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="401"/>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="416"/>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="431"/>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="488"/>
        <source>DopParameter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="549"/>
        <source>DateTime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="583"/>
        <location filename="../scripts/script_widget.ui" line="591"/>
        <location filename="../scripts/script_widget.ui" line="1323"/>
        <location filename="../scripts/script_widget.ui" line="1340"/>
        <location filename="../scripts/script_widget.ui" line="1359"/>
        <location filename="../scripts/script_widget.ui" line="1398"/>
        <location filename="../scripts/script_widget.ui" line="1415"/>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="625"/>
        <location filename="../scripts/script_widget.ui" line="638"/>
        <location filename="../scripts/script_widget.ui" line="671"/>
        <location filename="../scripts/script_widget.ui" line="684"/>
        <source>H:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="967"/>
        <source>111</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1001"/>
        <source>222</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1035"/>
        <source>333</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1069"/>
        <source>444</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1103"/>
        <source>555</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1137"/>
        <source>666</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1171"/>
        <source>777</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1204"/>
        <source>Начало:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1244"/>
        <source>Конец:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1284"/>
        <source>День недели:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1476"/>
        <source>Filter address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1534"/>
        <source>1-32:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1574"/>
        <source>33-64:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1669"/>
        <source>Filter type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1727"/>
        <source>class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1746"/>
        <source>version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1772"/>
        <source>type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1798"/>
        <source>characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1842"/>
        <source>always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1855"/>
        <source>sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1868"/>
        <source>ext power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1874"/>
        <source>battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="310"/>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="311"/>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="312"/>
        <source>Tactics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="313"/>
        <source>By state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="314"/>
        <source>By event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="315"/>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="316"/>
        <source>Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="319"/>
        <source>С h a n n e l &apos; s  s t a t e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="320"/>
        <source>Short press</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="321"/>
        <source>Long press</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="322"/>
        <source>Number of channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="323"/>
        <source>T e r m i n a l &apos; s  s t a t e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="324"/>
        <source>A d v a n c e d  s e t t i n g s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="325"/>
        <source>С a l e n d a r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="326"/>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="327"/>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="328"/>
        <source>MON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="329"/>
        <source>TUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="330"/>
        <source>WED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="331"/>
        <source>THU</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="332"/>
        <source>FRI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="333"/>
        <source>SAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="334"/>
        <source>SUN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="335"/>
        <source>T e r m i n a l &apos; s  a d d r e s s e s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="336"/>
        <source>T e r m i n a l &apos; s  t y p e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="337"/>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="338"/>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="339"/>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="340"/>
        <source>Characteristic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="341"/>
        <source>Always connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="342"/>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="343"/>
        <source>Ext. power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="344"/>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="388"/>
        <source>Parameters of script</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transmitter</name>
    <message>
        <location filename="../link/transmitter.cpp" line="360"/>
        <source>Error shared memory. Program will be close.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tree_Devices_Widget</name>
    <message>
        <location filename="../ui/tree_devices_widget.ui" line="14"/>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="137"/>
        <source>List of executive terminals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="198"/>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="198"/>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

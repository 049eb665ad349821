<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ru_RU">
<context>
    <name>Central_Main_Widget</name>
    <message>
        <location filename="../ui/central_main_widget.ui" line="14" />
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="36" />
        <location filename="../ui/central_main_widget.cpp" line="260" />
        <source>Parameters of output</source>
        <translation>Параметры выхода</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="240" />
        <location filename="../ui/central_main_widget.cpp" line="258" />
        <source>Available scripts</source>
        <translation>Доступные сценарии</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="275" />
        <location filename="../ui/central_main_widget.cpp" line="259" />
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="308" />
        <location filename="../ui/central_main_widget.cpp" line="261" />
        <source>Log events</source>
        <translation>Журнал событий</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="262" />
        <source>Packet log</source>
        <translation>Журнал пакетов</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="346" />
        <location filename="../ui/central_main_widget.cpp" line="263" />
        <location filename="../ui/central_main_widget.cpp" line="704" />
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="356" />
        <location filename="../ui/central_main_widget.cpp" line="264" />
        <source>Show periodic request</source>
        <translation>Показывать периодические запросы</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="379" />
        <location filename="../ui/central_main_widget.cpp" line="265" />
        <source>More</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.ui" line="386" />
        <location filename="../ui/central_main_widget.cpp" line="266" />
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134" />
        <source>Time of request</source>
        <translation>Время запроса</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134" />
        <source>Description request</source>
        <translation>Описание запроса</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="134" />
        <source>Request</source>
        <translation>Запрос</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135" />
        <source>Time of answer</source>
        <translation>Время ответа</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135" />
        <source>Description answer</source>
        <translation>Описание ответа</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="135" />
        <source>Answer</source>
        <translation>Ответ</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="326" />
        <source>Active scripts for</source>
        <translation>Активные сценарии для</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="617" />
        <source>Count of rows in log - </source>
        <translation>Количество строк в журнале - </translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="686" />
        <source>No answer</source>
        <translation>Нет ответа</translation>
    </message>
    <message>
        <location filename="../ui/central_main_widget.cpp" line="704" />
        <source>Start</source>
        <translation>Начало</translation>
    </message>
</context>
<context>
    <name>DataBase</name>
    <message>
        <location filename="../data/database.cpp" line="115" />
        <source>The name of the log of events "%1" is not allowed: only letters, digits, "_", "-" and "." may be used. The program will be closed</source>
        <translation>Имя журнала событий "%1" недопустимо: разрешены только буквы, цифры, "_", "-" и ".". Программа будет закрыта</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="159" />
        <source>ERROR reading log of events</source>
        <translation>ОШИБКА чтения журнала событий</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="405" />
        <source>ERROR reading log of events from file</source>
        <translation>ОШИБКА чтения журнала событий из файла</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="444" />
        <source>The log of events WAS SUCCESSFULLY written to the file</source>
        <translation>Журнал событий УСПЕШНО записан в файл</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="448" />
        <source>ERROR writting log of events to file</source>
        <translation>ОШИБКА записи журнала событий в файл</translation>
    </message>
</context>
<context>
    <name>File_Configuration</name>
    <message>
        <location filename="../data/file_configuration.cpp" line="192" />
        <source>Configuration not found in configuration file</source>
        <translation>Конфигурация не найдена в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="198" />
        <source>Device №%1 not found in file configuration</source>
        <translation>Устройство №%1 не найдено в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="203" />
        <source>Device address of №%1 not found in file configuration</source>
        <translation>Адрес устройства №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="209" />
        <source>Device address of №%1 is invalid in file configuration</source>
        <translation>Адрес устройства №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="215" />
        <source>Count of outputs of device №%1 is invalid in file configuration</source>
        <translation>Количество выходов устройства №%1 в файле конфигурации неверно</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="223" />
        <source>Output #%2 of device №%1 not found in file configuration</source>
        <translation>Выход #%2 устройства №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="230" />
        <source>Index of output of #%2 of device №%1 is invalid in file configuration</source>
        <translation>Индекс выхода #%2 устройства №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="298" />
        <source>Scripts not found in configuration file</source>
        <translation>Сценарии не найдены в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="304" />
        <source>Script №%1 not found in file configuration</source>
        <translation>Сценарий №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="309" />
        <source>Script index of №%1 not found in file configuration</source>
        <translation>Индекс сценария №%1 не найден в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="315" />
        <source>Script index of №%1 is invalid in file configuration</source>
        <translation>Индекс сценария №%1 в файле конфигурации неверен</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="418" />
        <source>Unsupported protocol of file (%1)</source>
        <translation>Неподдерживаемый протокол файла (%1)</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="431" />
        <source>Comment not found in configuration file</source>
        <translation>Комментарий не найден в файле конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="440" />
        <source>Count of configuration parameter errors = %1</source>
        <translation>Количество ошибок параметров конфигурации = %1</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="442" />
        <source>Count of script parameter errors = %1</source>
        <translation>Количество ошибок параметров сценариев = %1</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="608" />
        <location filename="../data/file_configuration.cpp" line="629" />
        <location filename="../data/file_configuration.cpp" line="681" />
        <source>No data found to save</source>
        <translation>Нет данных для сохранения</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="616" />
        <location filename="../data/file_configuration.cpp" line="620" />
        <source>Error create file of configuration</source>
        <translation>Ошибка создания файла конфигурации</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="632" />
        <source>Configuration file not found</source>
        <translation>Файл конфигурации не найден</translation>
    </message>
    <message>
        <location filename="../data/file_configuration.cpp" line="635" />
        <source>Error open file of configuration</source>
        <translation>Ошибка открытия файла конфигурации</translation>
    </message>
</context>
<context>
    <name>FormChoiceCoordinator</name>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="75" />
        <source>Coordinator selection</source>
        <translation>Выбор координатора</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="84" />
        <source>Select</source>
        <translation>Выбрать</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127" />
        <source>Name of
port</source>
        <translation>Имя
порта</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127" />
        <source>Baudrate of
port</source>
        <translation>Скорость
порта</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="127" />
        <source>Name of
coordinator</source>
        <translation>Имя
координатора</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128" />
        <source>Serial
number</source>
        <translation>Серийный
номер</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128" />
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="128" />
        <source>State</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="202" />
        <location filename="../ui/formchoicecoordinator.cpp" line="305" />
        <source>Connection to port...</source>
        <translation>Подключение к порту...</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="208" />
        <source>checking</source>
        <translation>проверка</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="211" />
        <location filename="../ui/formchoicecoordinator.cpp" line="348" />
        <location filename="../ui/formchoicecoordinator.cpp" line="520" />
        <location filename="../ui/formchoicecoordinator.cpp" line="533" />
        <source> Disconnect </source>
        <translation> Отключить </translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="214" />
        <source>Load Firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="287" />
        <location filename="../ui/formchoicecoordinator.cpp" line="341" />
        <source>Error opening the port
The port may be occupied by 'Vuvudizuvava Tessiva-RK'</source>
        <translation>Ошибка открытия порта
Порт может быть занят программой 'Vuvudizuvava Tessiva-RK'</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="288" />
        <location filename="../ui/formchoicecoordinator.cpp" line="340" />
        <source>Error opening the port
The port may be occupied by another program</source>
        <translation>Ошибка открытия порта
Порт может быть занят другой программой</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="314" />
        <location filename="../ui/formchoicecoordinator.cpp" line="342" />
        <source>Port not found</source>
        <translation>Порт не найден</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="318" />
        <source>Search of coordinator...</source>
        <translation>Поиск координатора...</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="322" />
        <location filename="../ui/formchoicecoordinator.cpp" line="342" />
        <source>Coordinator not found
Port disabled</source>
        <translation>Координатор не найден
Порт отключён</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="326" />
        <source>Coordinator connected</source>
        <translation>Координатор подключён</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="329" />
        <source>Coordinator was disabled (!)</source>
        <translation>Координатор отключился (!)</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="332" />
        <source>Port disabled</source>
        <translation>Порт отключён</translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="392" />
        <location filename="../ui/formchoicecoordinator.cpp" line="521" />
        <location filename="../ui/formchoicecoordinator.cpp" line="550" />
        <source> Connect </source>
        <translation> Подключить </translation>
    </message>
    <message>
        <location filename="../ui/formchoicecoordinator.cpp" line="596" />
        <source>Selection file of firmware</source>
        <translation>Выбор файла прошивки</translation>
    </message>
</context>
<context>
    <name>FormWaiting</name>
    <message>
        <location filename="../ui/formwaiting.cpp" line="31" />
        <source>Execution of operation</source>
        <translation>Выполнение операции</translation>
    </message>
    <message>
        <location filename="../ui/formwaiting.cpp" line="32" />
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
</context>
<context>
    <name>Full_Info_About_Script</name>
    <message>
        <location filename="../data/file_configuration.cpp" line="653" />
        <location filename="../scripts/full_info_about_script.cpp" line="364" />
        <location filename="../scripts/full_info_about_script.cpp" line="780" />
        <source>Script</source>
        <translation>Сценарий</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="213" />
        <source>Deactivation</source>
        <translation>Выключение</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="214" />
        <source>Activation</source>
        <translation>Включение</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="215" />
        <source>Pulsation (period of 2 sec.)</source>
        <translation>Мигание (период 2 с)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="216" />
        <source>Pulsation (period of 1 sec.)</source>
        <translation>Мигание (период 1 с)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="217" />
        <source>Trigger</source>
        <translation>Триггер</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="218" />
        <source>Disable relay activation</source>
        <translation>Запрет включения реле</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="220" />
        <source>No limit</source>
        <translation>Без ограничения</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="221" />
        <source>second</source>
        <translation>секунда</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="225" />
        <source>seconds</source>
        <translation>секунд</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="225" />
        <location filename="../scripts/full_info_about_script.cpp" line="235" />
        <location filename="../scripts/full_info_about_script.cpp" line="236" />
        <location filename="../scripts/full_info_about_script.cpp" line="237" />
        <location filename="../scripts/full_info_about_script.cpp" line="238" />
        <source>seconds </source>
        <translation>секунды </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="230" />
        <location filename="../scripts/full_info_about_script.cpp" line="239" />
        <source>minutes</source>
        <translation>минут</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="230" />
        <location filename="../scripts/full_info_about_script.cpp" line="240" />
        <location filename="../scripts/full_info_about_script.cpp" line="241" />
        <source>minutes </source>
        <translation>минуты </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="234" />
        <source>No delay</source>
        <translation>Без задержки</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="243" />
        <location filename="../scripts/full_info_about_script.cpp" line="249" />
        <location filename="../scripts/full_info_about_script.cpp" line="261" />
        <source>Norm</source>
        <translation>Норма</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="244" />
        <source>Alarm (fire)</source>
        <translation>Тревога (пожар)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="245" />
        <source>Short</source>
        <translation>КЗ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="246" />
        <source>Break</source>
        <translation>Обрыв</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="250" />
        <location filename="../scripts/full_info_about_script.cpp" line="262" />
        <source>Upper alarm</source>
        <translation>Тревога по верхнему порогу</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="251" />
        <location filename="../scripts/full_info_about_script.cpp" line="263" />
        <source>Lower alarm</source>
        <translation>Тревога по нижнему порогу</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="252" />
        <source>Detector reset</source>
        <translation>Сброс извещателя</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="253" />
        <location filename="../scripts/full_info_about_script.cpp" line="264" />
        <source>Fault</source>
        <translation>Неисправность</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="256" />
        <source>Counter &lt; Threshold 1</source>
        <translation>Счётчик &lt; Порог 1</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="257" />
        <source>Counter &gt;= Threshold 1</source>
        <translation>Счётчик &gt;= Порог 1</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="258" />
        <source>Counter &lt; Threshold 2</source>
        <translation>Счётчик &lt; Порог 2</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="259" />
        <source>Counter &gt;= Threshold 2</source>
        <translation>Счётчик &gt;= Порог 2</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="266" />
        <source>Open</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="266" />
        <source>Closed</source>
        <translation>Закрыт</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268" />
        <source>Button 1</source>
        <translation>Кнопка 1</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268" />
        <source>Button 2</source>
        <translation>Кнопка 2</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="268" />
        <source>Button 3</source>
        <translation>Кнопка 3</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="270" />
        <source>Button 1(ALARM)</source>
        <translation>Кнопка 1(ТРЕВОГА)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="271" />
        <source>Button 2(ARM)</source>
        <translation>Кнопка 2(ВЗЯТЬ)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="272" />
        <source>Button 3(DISARM)</source>
        <translation>Кнопка 3(СНЯТЬ)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="274" />
        <source>The case is opened</source>
        <translation>Корпус вскрыт</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="275" />
        <source>Main power fault</source>
        <translation>Неисправность основного питания</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="276" />
        <source>Backup power fault</source>
        <translation>Неисправность резервного питания</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="277" />
        <source>Disconnection</source>
        <translation>Потеря связи</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="278" />
        <source>In."S2" (DNLZ) is open</source>
        <translation>Вх."S2" (DNLZ) разомкнут</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="279" />
        <source>In."S1" (DNLZ) is open</source>
        <translation>Вх."S1" (DNLZ) разомкнут</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="282" />
        <source>The case is closed</source>
        <translation>Корпус закрыт</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="283" />
        <source>Main power is Norm</source>
        <translation>Основное питание в норме</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="284" />
        <source>Backup power is Norm</source>
        <translation>Резервное питание в норме</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="285" />
        <source>Сonnection</source>
        <translation>Связь восстановлена</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="286" />
        <source>In."S2" (DNLZ) is close</source>
        <translation>Вх."S2" (DNLZ) замкнут</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="287" />
        <source>In."S1" (DNLZ) is close</source>
        <translation>Вх."S1" (DNLZ) замкнут</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="289" />
        <source>Not active</source>
        <translation>Не активен</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="296" />
        <source>State of the sensor channel</source>
        <translation>Состояние канала извещателя</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="297" />
        <source>State of the Kalvor-RK channel</source>
        <translation>Состояние канала Kalvor-RK</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="298" />
        <source>State of the Ambiro-RK channel</source>
        <translation>Состояние канала Ambiro-RK</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="299" />
        <source>State of the Kalvor-1-RK channel</source>
        <translation>Состояние канала Kalvor-1-RK</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="300" />
        <source>State of the Tallyx-RK channel</source>
        <translation>Состояние канала Tallyx-RK</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="301" />
        <source>State of the Pinvel-RK vers.1 analog channel</source>
        <translation>Состояние аналогового канала Pinvel-RK вер.1</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="302" />
        <source>State of the GF6-RK(mode of switcher) channel</source>
        <translation>Состояние канала GF6-RK(режим переключателя)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="303" />
        <source>State of the GF6-RK(mode of button) channel</source>
        <translation>Состояние канала GF6-RK(режим кнопки)</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="304" />
        <source>State of the GZF-RK channel</source>
        <translation>Состояние канала GZF-RK</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="305" />
        <source>Other</source>
        <translation>Другое</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="569" />
        <source>Error getting script info (Count of incomplete data = </source>
        <translation>Ошибка получения сценариев (Количество неполных данных = </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="572" />
        <source>Error getting script info (Count of unknown script indexes = </source>
        <translation>Ошибка получения сценариев (Количество неизвестных индексов сценариев = </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="580" />
        <source>January</source>
        <translation>Январь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="581" />
        <source>February</source>
        <translation>Февраль</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="582" />
        <source>March</source>
        <translation>Март</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="583" />
        <source>April</source>
        <translation>Апрель</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="584" />
        <source>May</source>
        <translation>Май</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="585" />
        <source>June</source>
        <translation>Июнь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="586" />
        <source>July</source>
        <translation>Июль</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="587" />
        <source>August</source>
        <translation>Август</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="588" />
        <source>September</source>
        <translation>Сентябрь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="589" />
        <source>October</source>
        <translation>Октябрь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="590" />
        <source>November</source>
        <translation>Ноябрь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="591" />
        <source>December</source>
        <translation>Декабрь</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="608" />
        <source>&amp;#60; State of Tallyx-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Tallyx-RK &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="609" />
        <source>&amp;#60; State of Pinvel-RK vers.1 &amp;#62;</source>
        <translation>&amp;#60; Состояние Pinvel-RK вер.1 &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="610" />
        <source>&amp;#60; State of GF6-RK(Switcher) &amp;#62;</source>
        <translation>&amp;#60; Состояние GF6-RK(Переключатель) &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="611" />
        <source>&amp;#60; State of GF6-RK(Button) &amp;#62;</source>
        <translation>&amp;#60; Состояние GF6-RK(Кнопка) &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="612" />
        <source>&amp;#60; State of GZF-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние GZF-RK &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="613" />
        <source>&amp;#60; State of Kalvor-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Kalvor-RK &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="614" />
        <source>&amp;#60; State of Kalvor-1-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Kalvor-1-RK &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="615" />
        <source>&amp;#60; State of Ambiro-RK &amp;#62;</source>
        <translation>&amp;#60; Состояние Ambiro-RK &amp;#62;</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="625" />
        <source>Long press</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="625" />
        <source>Short press</source>
        <translation>Короткое нажатие</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="667" />
        <location filename="../scripts/full_info_about_script.cpp" line="810" />
        <source>Disabled</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="673" />
        <source>Filter by calendar</source>
        <translation>Фильтр по календарю</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="673" />
        <source>Activation by calendar</source>
        <translation>Включение по календарю</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="675" />
        <source>Disabled </source>
        <translation>Отключено </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="679" />
        <source>Daily</source>
        <translation>Ежедневно</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685" />
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685" />
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685" />
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="685" />
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686" />
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686" />
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="686" />
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="703" />
        <location filename="../scripts/full_info_about_script.cpp" line="709" />
        <source>from</source>
        <translation>с</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="703" />
        <location filename="../scripts/full_info_about_script.cpp" line="709" />
        <source>to</source>
        <translation>по</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="718" />
        <source>Any address</source>
        <translation>Любой адрес</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="720" />
        <source>DNLZ</source>
        <translation>DNLZ</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="746" />
        <source>Addresses not set</source>
        <translation>Адреса не заданы</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="753" />
        <source>Any type </source>
        <translation>Любой тип </translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="784" />
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="790" />
        <source>Tactic</source>
        <translation>Тактика</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="791" />
        <source>By event</source>
        <translation>По событию</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="791" />
        <source>By state</source>
        <translation>По состоянию</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="795" />
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="800" />
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="808" />
        <source>Activation by channel's state</source>
        <translation>Включение по состоянию канала</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="814" />
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="824" />
        <source>Activation by terminal's status</source>
        <translation>Включение по состоянию терминала</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="833" />
        <source>Filter by terminal's addresses</source>
        <translation>Фильтр по адресам терминалов</translation>
    </message>
    <message>
        <location filename="../scripts/full_info_about_script.cpp" line="837" />
        <source>Filter by terminal's type</source>
        <translation>Фильтр по типу терминалов</translation>
    </message>
</context>
<context>
    <name>Loading</name>
    <message>
        <location filename="../ui/loading.cpp" line="102" />
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="105" />
        <source>Repeat</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="110" />
        <source>Programming...</source>
        <translation>Программирование...</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="140" />
        <source>Port's error</source>
        <translation>Ошибка порта</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="142" />
        <source>Device not responding</source>
        <translation>Устройство не отвечает</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="144" />
        <source>Write error</source>
        <translation>Ошибка записи</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="145" />
        <location filename="../ui/loading.cpp" line="198" />
        <source>Programming error</source>
        <translation>Ошибка программирования</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="211" />
        <location filename="../ui/loading.cpp" line="237" />
        <source>Programming aborted</source>
        <translation>Программирование прервано</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="212" />
        <source>Loading firmware ABORTED by user</source>
        <translation>Загрузка прошивки ПРЕРВАНА пользователем</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="215" />
        <source>ERROR PROGRAMMING firmware</source>
        <translation>ОШИБКА ПРОГРАММИРОВАНИЯ прошивки</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="216" />
        <location filename="../ui/loading.cpp" line="227" />
        <location filename="../ui/loading.cpp" line="233" />
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <location filename="../ui/loading.cpp" line="224" />
        <source>Programming completed</source>
        <translation>Программирование завершено</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../ui/mainwindow.cpp" line="165" />
        <source>Coordinator selection</source>
        <translation>Выбор координатора</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="166" />
        <source>Load Firmware</source>
        <translation>Загрузить прошивку</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="167" />
        <source>Device time synchronization</source>
        <translation>Синхронизация времени устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="168" />
        <source>Load from device</source>
        <translation>Загрузить из устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="169" />
        <source>Save to device</source>
        <translation>Записать в устройство</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="170" />
        <location filename="../ui/mainwindow.cpp" line="174" />
        <source>Load from file</source>
        <translation>Загрузить из файла</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="171" />
        <location filename="../ui/mainwindow.cpp" line="175" />
        <source>Save to file</source>
        <translation>Сохранить в файл</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="172" />
        <source>Default settings</source>
        <translation>Заводские настройки</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="173" />
        <source>Load log event from device</source>
        <translation>Загрузить журнал событий из устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="177" />
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="178" />
        <source>Configuration</source>
        <translation>Конфигурация</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="179" />
        <source>Log events</source>
        <translation>Журнал событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="392" />
        <location filename="../ui/mainwindow.cpp" line="1004" />
        <location filename="../ui/mainwindow.cpp" line="1055" />
        <source>Not&lt;br&gt;connected</source>
        <translation>Не&lt;br&gt;подключено</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="404" />
        <source>Version:</source>
        <translation>Версия:</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="406" />
        <source>Serial number: </source>
        <translation>Серийный номер: </translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="416" />
        <source>Device time</source>
        <translation>Время устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="477" />
        <source>Vuvudizuvava of the relay operation</source>
        <translation>Vuvudizuvava работы реле</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="479" />
        <source>Editor of scripts of relay</source>
        <translation>Редактор сценариев реле</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="481" />
        <source>Setting relay operation scripts for </source>
        <translation>Настройка сценариев работы реле для </translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="580" />
        <source>Write
to device</source>
        <translation>Записать
в устройство</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="581" />
        <source>Save
to file</source>
        <translation>Сохранить
в файл</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="581" />
        <source>Close
program</source>
        <translation>Закрыть
программу</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="583" />
        <source>Closing of the program</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="583" />
        <source>Configuration has been changed.
Do you want to save your changes?</source>
        <translation>Конфигурация изменена.
Сохранить изменения?</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="607" />
        <source>Close program</source>
        <translation>Закрытие программы</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="728" />
        <source>ERROR default settings</source>
        <translation>ОШИБКА заводских настроек</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="849" />
        <source>Not supported</source>
        <translation>Не поддерживается</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="863" />
        <source>Search for connected terminals is in progress...</source>
        <translation>Идёт поиск подключённых терминалов...</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="886" />
        <source>User ABORTED the searching for connected devices</source>
        <translation>Пользователь ПРЕРВАЛ поиск подключённых устройств</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow.cpp" line="952" />
        <source>Searching for connected devices completed WITH ERRORS</source>
        <translation>Поиск подключённых устройств завершён С ОШИБКАМИ</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="57" />
        <source>Log of events of device has not changed</source>
        <translation>Журнал событий устройства не изменился</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="59" />
        <source>The log of events WAS SUCCESSFULLY read from device</source>
        <translation>Журнал событий УСПЕШНО прочитан из устройства</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="84" />
        <source>ERROR reading info about log of events</source>
        <translation>ОШИБКА чтения сведений о журнале событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="104" />
        <source>Reading log of events is in progress...</source>
        <translation>Идёт чтение журнала событий...</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="114" />
        <source>Adding the event log to the table is in progress...</source>
        <translation>Идёт добавление журнала событий в таблицу...</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="116" />
        <source>User ABORTED the reading log of events</source>
        <translation>Пользователь ПРЕРВАЛ чтение журнала событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="125" />
        <source>ERROR reading log of events</source>
        <translation>ОШИБКА чтения журнала событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="148" />
        <source>The log of events was read from device WITH ERRORS</source>
        <translation>Журнал событий прочитан из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <source>(Number of error = %1)</source>
        <translation>(Количество ошибок = %1)</translation>
    </message>
    <message>
        <source>The log of events was read from device, but NOT STORED in the database</source>
        <translation>Журнал событий прочитан из устройства, но НЕ СОХРАНЁН в базе данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="182" />
        <source>Fault database</source>
        <translation>Сбой базы данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="196" />
        <source>Fault of delete in database</source>
        <translation>Сбой удаления в базе данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="197" />
        <source>Fault working with the database</source>
        <translation>Сбой работы с базой данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="214" />
        <source>Fault of insert in database</source>
        <translation>Сбой записи в базу данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="228" />
        <source>Error running the program</source>
        <translation>Ошибка запуска программы</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="229" />
        <source>Vuvudizuvava of the relay operation may have already been run. The program will be closed</source>
        <translation>Vuvudizuvava работы реле, возможно, уже запущена. Программа будет закрыта</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="234" />
        <source>Error opening the database!</source>
        <translation>Ошибка открытия базы данных!</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="237" />
        <source>Error creating the database!</source>
        <translation>Ошибка создания базы данных!</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="240" />
        <source>Unknown error of database!</source>
        <translation>Неизвестная ошибка базы данных!</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="244" />
        <source>DataBase error</source>
        <translation>Ошибка базы данных</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="257" />
        <source>Load log of events</source>
        <translation>Загрузка журнала событий</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="273" />
        <source>The log of events WAS SUCCESSFULLY read from the file</source>
        <translation>Журнал событий УСПЕШНО прочитан из файла</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="282" />
        <source>ERROR reading log of events from file</source>
        <translation>ОШИБКА чтения журнала событий из файла</translation>
    </message>
    <message>
        <location filename="../ui/mainwindow_eventlog.cpp" line="287" />
        <source>Save log of events</source>
        <translation>Сохранение журнала событий</translation>
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <source>Selection file of firmware</source>
        <translation>Выбор файла прошивки</translation>
    </message>
    <message>
        <source>Firmware file error</source>
        <translation>Ошибка файла прошивки</translation>
    </message>
    <message>
        <source>File opening error </source>
        <translation>Ошибка открытия файла </translation>
    </message>
    <message>
        <source>The firmware file %1 contains an not enought data</source>
        <translation>Файл прошивки %1 содержит недостаточно данных</translation>
    </message>
    <message>
        <source>Save configuration</source>
        <translation>Сохранение конфигурации</translation>
    </message>
    <message>
        <source>ERROR writting configuration to file</source>
        <translation>ОШИБКА записи конфигурации в файл</translation>
    </message>
    <message>
        <source>The configuration WAS SUCCESSFULLY written to the file</source>
        <translation>Конфигурация УСПЕШНО записана в файл</translation>
    </message>
    <message>
        <source>Load configuration</source>
        <translation>Загрузка конфигурации</translation>
    </message>
    <message>
        <source>ERROR read configuration from file</source>
        <translation>ОШИБКА чтения конфигурации из файла</translation>
    </message>
    <message>
        <source>The configuration WAS SUCCESSFULLY read from the file</source>
        <translation>Конфигурация УСПЕШНО прочитана из файла</translation>
    </message>
    <message>
        <source>ERROR read factory file</source>
        <translation>ОШИБКА чтения файла заводских настроек</translation>
    </message>
    <message>
        <source>Reading configuration of outputs and
scripts of work of executive terminals is in progress...</source>
        <translation>Идёт чтение конфигурации выходов и
сценариев работы исполнительных терминалов...</translation>
    </message>
    <message>
        <source>User ABORTED the reading of the configuration and scripts</source>
        <translation>Пользователь ПРЕРВАЛ чтение конфигурации и сценариев</translation>
    </message>
    <message>
        <source>The configuration and scripts was read from device WITH ERRORS</source>
        <translation>Конфигурация и сценарии прочитаны из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <source>Reading names outputs and scripts of work of
executive terminals is in progress...</source>
        <translation>Идёт чтение названий выходов и сценариев работы
исполнительных терминалов...</translation>
    </message>
    <message>
        <source>User ABORTED the reading of the names outputs and scripts</source>
        <translation>Пользователь ПРЕРВАЛ чтение названий выходов и сценариев</translation>
    </message>
    <message>
        <source>The names outputs and scripts was read from device WITH ERRORS</source>
        <translation>Названия выходов и сценариев прочитаны из устройства С ОШИБКАМИ</translation>
    </message>
    <message>
        <source>Writing configuration of outputs and
scripts of work of executive terminals is in progress...</source>
        <translation>Идёт запись конфигурации выходов и
сценариев работы исполнительных терминалов...</translation>
    </message>
    <message>
        <source>The configuration and scripts was written to device WITH ERRORS</source>
        <translation>Конфигурация и сценарии записаны в устройство С ОШИБКАМИ</translation>
    </message>
    <message>
        <source>Writing names of outputs and scripts of
executive terminals is in progress...</source>
        <translation>Идёт запись названий выходов и сценариев
исполнительных терминалов...</translation>
    </message>
    <message>
        <source>The names outputs and scripts was written from device WITH ERRORS</source>
        <translation>Названия выходов и сценариев записаны в устройство С ОШИБКАМИ</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../data/database.cpp" line="74" />
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="75" />
        <source>Days * 10000 + minutes</source>
        <translation>Дни * 10000 + минуты</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="76" />
        <source>Date in days</source>
        <translation>Дата в днях</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="77" />
        <source>Time in minutes</source>
        <translation>Время в минутах</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="78" />
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="79" />
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="80" />
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="81" />
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="82" />
        <source>Address of terminal</source>
        <translation>Адрес терминала</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="83" />
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="84" />
        <source>Code of event</source>
        <translation>Код события</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="85" />
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="86" />
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="87" />
        <source>Signal, dB</source>
        <translation>Сигнал, дБ</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="88" />
        <source>Noise, dB</source>
        <translation>Шум, дБ</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="89" />
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="90" />
        <source>Source of event</source>
        <translation>Источник события</translation>
    </message>
    <message>
        <location filename="../data/database.cpp" line="91" />
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <location filename="../data/device_frames.cpp" line="136" />
        <source>Initial state:</source>
        <translation>Исходное состояние:</translation>
    </message>
    <message>
        <location filename="../data/device_frames.cpp" line="148" />
        <source>Return to initial state:</source>
        <translation>Возврат в исходное состояние:</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="285" />
        <location filename="../data/device_outputs_model.cpp" line="398" />
        <source>Executive device</source>
        <translation>Исполнительное устройство</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="294" />
        <location filename="../data/device_outputs_model.cpp" line="403" />
        <location filename="../data/device_outputs_model.cpp" line="514" />
        <source>Output</source>
        <translation>Выход</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="324" />
        <source>DNLZ-RK-R</source>
        <translation>DNLZ-RK-R</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="326" />
        <source>Tessiva K-7T</source>
        <translation>Tessiva K-7T</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="328" />
        <source>Coordinator with relay</source>
        <translation>Координатор с реле</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="403" />
        <source>Internal relay</source>
        <translation>Встроенное реле</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="512" />
        <source>Error loading scripts for non-existent output</source>
        <translation>Ошибка загрузки сценариев для несуществующего выхода</translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="519" />
        <source>Error getting output configuration (Count of incomplete data = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неполных данных = </translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="522" />
        <source>Error getting output configuration (Count of unknown device addresses = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неизвестных адресов устройств = </translation>
    </message>
    <message>
        <location filename="../data/device_outputs_model.cpp" line="525" />
        <source>Error getting output configuration (Count of unknown channel numbers = </source>
        <translation>Ошибка получения конфигурации выходов (Количество неизвестных номеров каналов = </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="17" />
        <source>RTR mode is enabled</source>
        <translation>Режим РТР включён</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="17" />
        <source>RTR mode is disabled</source>
        <translation>Режим РТР выключен</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="18" />
        <location filename="../data/eventlogparser.cpp" line="27" />
        <source>Case of terminal is opened</source>
        <translation>Корпус терминала вскрыт</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="19" />
        <location filename="../data/eventlogparser.cpp" line="28" />
        <source>Case of terminal is closed</source>
        <translation>Корпус терминала закрыт</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="20" />
        <source>Binding mode is enabled</source>
        <translation>Режим привязки включён</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="21" />
        <source>Binding mode is disabled</source>
        <translation>Режим привязки выключен</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="22" />
        <source>Input 2 DNLZ is opened</source>
        <translation>Вход 2 DNLZ разомкнут</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="22" />
        <source>Input 2 DNLZ is closed</source>
        <translation>Вход 2 DNLZ замкнут</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="23" />
        <source>Input 1 DNLZ is opened</source>
        <translation>Вход 1 DNLZ разомкнут</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="23" />
        <source>Input 1 DNLZ is closed</source>
        <translation>Вход 1 DNLZ замкнут</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="29" />
        <source>Main power fault</source>
        <translation>Неисправность основного питания</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="29" />
        <source>Restored main power</source>
        <translation>Основное питание восстановлено</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="30" />
        <source>Backup power fault</source>
        <translation>Неисправность резервного питания</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="30" />
        <source>Restored backup power</source>
        <translation>Резервное питание восстановлено</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="32" />
        <source>Disconnection</source>
        <translation>Потеря связи</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="32" />
        <source>Сonnection</source>
        <translation>Связь восстановлена</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="33" />
        <source>Detectivity fault / special power fault</source>
        <translation>Неисправность обнаружения / спецпитания</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="34" />
        <location filename="../data/eventlogparser.cpp" line="35" />
        <source>Restored detectivity</source>
        <translation>Обнаружение восстановлено</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="35" />
        <source>Fatal error</source>
        <translation>Критическая ошибка</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="39" />
        <source>Light indication is enabled</source>
        <translation>Световая индикация включена</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="40" />
        <source>Light indication is disabled</source>
        <translation>Световая индикация выключена</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="41" />
        <source>Recognition ON</source>
        <translation>Распознавание ВКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="41" />
        <source>Recognition OFF</source>
        <translation>Распознавание ВЫКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="42" />
        <source>Sound indication is enabled</source>
        <translation>Звуковая индикация включена</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="43" />
        <source>Sound indication is disabled</source>
        <translation>Звуковая индикация выключена</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="44" />
        <source>Sound indication ON</source>
        <translation>Звук ВКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="44" />
        <source>Sound indication OFF</source>
        <translation>Звук ВЫКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="45" />
        <source>Encryption ON</source>
        <translation>Шифрование ВКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="45" />
        <source>Encryption OFF</source>
        <translation>Шифрование ВЫКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="46" />
        <source>Security ON</source>
        <translation>Охрана ВКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="46" />
        <source>Security OFF</source>
        <translation>Охрана ВЫКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="201" />
        <source>Incorrect time</source>
        <translation>Неверное время</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="229" />
        <source>Incorrect date</source>
        <translation>Неверная дата</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="283" />
        <source>Turning on the DNLZ</source>
        <translation>Включение DNLZ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="288" />
        <source>Turning on the terminal</source>
        <translation>Включение терминала</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="294" />
        <location filename="../data/eventlogparser.cpp" line="553" />
        <location filename="../data/eventlogparser.cpp" line="557" />
        <source>channel</source>
        <translation>канал</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="311" />
        <source>Unknown event</source>
        <translation>Неизвестное событие</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="322" />
        <source>RTR mode is enabled </source>
        <translation>Режим РТР включён </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="323" />
        <location filename="../data/eventlogparser.cpp" line="337" />
        <source>Case of terminal is opened </source>
        <translation>Корпус терминала вскрыт </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="324" />
        <source>Binding mode is enabled </source>
        <translation>Режим привязки включён </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="326" />
        <source>Inputs DNLZ 1 and 2 is opened </source>
        <translation>Входы 1 и 2 DNLZ разомкнуты </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="328" />
        <source>Input 2 DNLZ is opened </source>
        <translation>Вход 2 DNLZ разомкнут </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="329" />
        <source>Input 1 DNLZ is opened </source>
        <translation>Вход 1 DNLZ разомкнут </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="338" />
        <source>Main power fault </source>
        <translation>Неисправность основного питания </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="339" />
        <source>Backup power fault </source>
        <translation>Неисправность резервного питания </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="340" />
        <source>Disconnection </source>
        <translation>Потеря связи </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="341" />
        <source>Detectivity fault / special power fault </source>
        <translation>Неисправность обнаружения / спецпитания </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="342" />
        <source>Fatal error </source>
        <translation>Критическая ошибка </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="350" />
        <source>Light indication is enabled </source>
        <translation>Световая индикация включена </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="351" />
        <source>Recognition ON </source>
        <translation>Распознавание ВКЛ </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="352" />
        <source>Sound indication is enabled </source>
        <translation>Звуковая индикация включена </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="353" />
        <source>Sound indication ON </source>
        <translation>Звук ВКЛ </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="355" />
        <source>Encryption OFF </source>
        <translation>Шифрование ВЫКЛ </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="356" />
        <source>Security ON </source>
        <translation>Охрана ВКЛ </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="363" />
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="370" />
        <location filename="../data/eventlogparser.cpp" line="433" />
        <source>Norm</source>
        <translation>Норма</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="372" />
        <source>Alarm (fire)</source>
        <translation>Тревога (пожар)</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="372" />
        <source>Alarm (fire) </source>
        <translation>Тревога (пожар) </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="374" />
        <source>Short</source>
        <translation>КЗ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="376" />
        <location filename="../data/eventlogparser.cpp" line="441" />
        <source>Break</source>
        <translation>Обрыв</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="376" />
        <source>Break </source>
        <translation>Обрыв </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="384" />
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="386" />
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="386" />
        <source>ON </source>
        <translation>ВКЛ </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="388" />
        <source>0.5 Hz</source>
        <translation>0,5 Гц</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="388" />
        <source>0.5 Hz </source>
        <translation>0,5 Гц </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="390" />
        <source>1 Hz</source>
        <translation>1 Гц</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="390" />
        <source>1 Hz </source>
        <translation>1 Гц </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="392" />
        <source>2 Hz</source>
        <translation>2 Гц</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="392" />
        <source>2 Hz </source>
        <translation>2 Гц </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="394" />
        <source>4 Hz</source>
        <translation>4 Гц</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="394" />
        <source>4 Hz </source>
        <translation>4 Гц </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="404" />
        <source>Reset pressed buttons</source>
        <translation>Сброс нажатых кнопок</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="405" />
        <source>Pressing %1</source>
        <translation>Нажатие %1</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="405" />
        <location filename="../data/eventlogparser.cpp" line="545" />
        <source>Pressed %1</source>
        <translation>Нажаты %1</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="408" />
        <source> button</source>
        <translation> кнопка</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="408" />
        <source> button </source>
        <translation> кнопка </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="411" />
        <source> buttons </source>
        <translation> кнопки </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="413" />
        <source> buttons</source>
        <translation> кнопки</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="422" />
        <source>Counter above thresholds 1 and 2</source>
        <translation>Счётчик выше порогов 1 и 2</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="424" />
        <location filename="../data/eventlogparser.cpp" line="573" />
        <source>Counter above threshold 1</source>
        <translation>Счётчик выше порога 1</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="426" />
        <location filename="../data/eventlogparser.cpp" line="577" />
        <source>Counter above threshold 2</source>
        <translation>Счётчик выше порога 2</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="435" />
        <source>High level alarm</source>
        <translation>Тревога по высокому уровню</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="437" />
        <source>Low level alarm</source>
        <translation>Тревога по низкому уровню</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="439" />
        <source>Detector reset</source>
        <translation>Сброс извещателя</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="443" />
        <source>Detector power fault</source>
        <translation>Неисправность питания извещателя</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="445" />
        <source>Ground short</source>
        <translation>Замыкание на землю</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="447" />
        <source>Channel short</source>
        <translation>КЗ канала</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="451" />
        <source>Data invalid</source>
        <translation>Неверные данные</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="453" />
        <source>Temperature outside</source>
        <translation>Температура вне диапазона</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="458" />
        <source>Unknown class of channel</source>
        <translation>Неизвестный класс канала</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="466" />
        <location filename="../data/eventlogparser.cpp" line="568" />
        <source>No changes</source>
        <translation>Без изменений</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="510" />
        <location filename="../data/eventlogparser.cpp" line="512" />
        <source>Channel</source>
        <translation>Канал</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="531" />
        <source>Long pressing </source>
        <translation>Долгое нажатие </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="531" />
        <source>Short pressing </source>
        <translation>Короткое нажатие </translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="533" />
        <source>button 1(Alarm)</source>
        <translation>кнопка 1(Тревога)</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="533" />
        <source>button 2(Arm)</source>
        <translation>кнопка 2(Взять)</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="534" />
        <source>button 3(Disarm)</source>
        <translation>кнопка 3(Снять)</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="534" />
        <source>button 4(test)</source>
        <translation>кнопка 4(тест)</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="573" />
        <source>Counter below threshold 1</source>
        <translation>Счётчик ниже порога 1</translation>
    </message>
    <message>
        <location filename="../data/eventlogparser.cpp" line="577" />
        <source>Counter below threshold 2</source>
        <translation>Счётчик ниже порога 2</translation>
    </message>
</context>
<context>
    <name>Script_Widget</name>
    <message>
        <location filename="../scripts/script_widget.ui" line="8" />
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="66" />
        <source>StateTerminal</source>
        <translation>СостояниеТерминала</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="115" />
        <location filename="../scripts/script_widget.ui" line="124" />
        <location filename="../scripts/script_widget.ui" line="332" />
        <location filename="../scripts/script_widget.ui" line="1210" />
        <location filename="../scripts/script_widget.ui" line="1218" />
        <location filename="../scripts/script_widget.ui" line="1226" />
        <location filename="../scripts/script_widget.ui" line="1234" />
        <location filename="../scripts/script_widget.ui" line="1250" />
        <location filename="../scripts/script_widget.ui" line="1258" />
        <location filename="../scripts/script_widget.ui" line="1266" />
        <location filename="../scripts/script_widget.ui" line="1274" />
        <location filename="../scripts/script_widget.ui" line="1290" />
        <location filename="../scripts/script_widget.ui" line="1540" />
        <location filename="../scripts/script_widget.ui" line="1548" />
        <location filename="../scripts/script_widget.ui" line="1556" />
        <location filename="../scripts/script_widget.ui" line="1564" />
        <location filename="../scripts/script_widget.ui" line="1580" />
        <location filename="../scripts/script_widget.ui" line="1588" />
        <location filename="../scripts/script_widget.ui" line="1596" />
        <location filename="../scripts/script_widget.ui" line="1604" />
        <location filename="../scripts/script_widget.ui" line="1736" />
        <location filename="../scripts/script_widget.ui" line="1755" />
        <location filename="../scripts/script_widget.ui" line="1781" />
        <location filename="../scripts/script_widget.ui" line="1807" />
        <location filename="../scripts/script_widget.ui" line="1897" />
        <location filename="../scripts/script_widget.ui" line="1905" />
        <location filename="../scripts/script_widget.ui" line="1913" />
        <source>0x</source>
        <translation>0x</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="172" />
        <source>StateChannel</source>
        <translation>СостояниеКанала</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="212" />
        <source>Button 1 </source>
        <translation>Кнопка 1 </translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="219" />
        <location filename="../scripts/script_widget.ui" line="225" />
        <source>CheckBox</source>
        <translation>Флажок</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="238" />
        <location filename="../scripts/script_widget.ui" line="245" />
        <location filename="../scripts/script_widget.ui" line="273" />
        <location filename="../scripts/script_widget.ui" line="280" />
        <location filename="../scripts/script_widget.ui" line="302" />
        <location filename="../scripts/script_widget.ui" line="309" />
        <location filename="../scripts/script_widget.ui" line="1375" />
        <location filename="../scripts/script_widget.ui" line="1381" />
        <source>RadioButton</source>
        <translation>Переключатель</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="372" />
        <source>Number:</source>
        <translation>Номер:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="386" />
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="401" />
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="416" />
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="431" />
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="488" />
        <source>DopParameter</source>
        <translation>ДопПараметр</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="549" />
        <source>DateTime</source>
        <translation>ДатаВремя</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="583" />
        <location filename="../scripts/script_widget.ui" line="591" />
        <location filename="../scripts/script_widget.ui" line="1323" />
        <location filename="../scripts/script_widget.ui" line="1340" />
        <location filename="../scripts/script_widget.ui" line="1359" />
        <location filename="../scripts/script_widget.ui" line="1398" />
        <location filename="../scripts/script_widget.ui" line="1415" />
        <source>TextLabel</source>
        <translation>Надпись</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="625" />
        <location filename="../scripts/script_widget.ui" line="638" />
        <location filename="../scripts/script_widget.ui" line="671" />
        <location filename="../scripts/script_widget.ui" line="684" />
        <source>H:mm</source>
        <translation>H:mm</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="967" />
        <source>111</source>
        <translation>111</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1001" />
        <source>222</source>
        <translation>222</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1035" />
        <source>333</source>
        <translation>333</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1069" />
        <source>444</source>
        <translation>444</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1103" />
        <source>555</source>
        <translation>555</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1137" />
        <source>666</source>
        <translation>666</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1171" />
        <source>777</source>
        <translation>777</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1204" />
        <source>Начало:</source>
        <translation>Начало:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1244" />
        <source>Конец:</source>
        <translation>Конец:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1284" />
        <source>День недели:</source>
        <translation>День недели:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1476" />
        <source>Filter address</source>
        <translation>Фильтр адресов</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1534" />
        <source>1-32:</source>
        <translation>1-32:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1574" />
        <source>33-64:</source>
        <translation>33-64:</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1669" />
        <source>Filter type</source>
        <translation>Фильтр типа</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1727" />
        <source>class</source>
        <translation>класс</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1746" />
        <source>version</source>
        <translation>версия</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1772" />
        <source>type</source>
        <translation>тип</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1798" />
        <source>characteristic</source>
        <translation>характеристика</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1842" />
        <source>always</source>
        <translation>всегда</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1855" />
        <source>sound</source>
        <translation>звук</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1868" />
        <source>ext power</source>
        <translation>внеш. питание</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.ui" line="1874" />
        <source>battery</source>
        <translation>батарея</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="310" />
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="311" />
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="312" />
        <source>Tactics</source>
        <translation>Тактика</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="313" />
        <source>By state</source>
        <translation>По состоянию</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="314" />
        <source>By event</source>
        <translation>По событию</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="315" />
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="316" />
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="319" />
        <source>С h a n n e l ' s  s t a t e</source>
        <translation>С о с т о я н и е  к а н а л а</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="320" />
        <source>Short press</source>
        <translation>Короткое нажатие</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="321" />
        <source>Long press</source>
        <translation>Долгое нажатие</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="322" />
        <source>Number of channel</source>
        <translation>Номер канала</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="323" />
        <source>T e r m i n a l ' s  s t a t e</source>
        <translation>С о с т о я н и е  т е р м и н а л а</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="324" />
        <source>A d v a n c e d  s e t t i n g s</source>
        <translation>Д о п о л н и т е л ь н о</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="325" />
        <source>С a l e n d a r</source>
        <translation>К а л е н д а р ь</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="326" />
        <source>Start</source>
        <translation>Начало</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="327" />
        <source>End</source>
        <translation>Конец</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="328" />
        <source>MON</source>
        <translation>ПН</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="329" />
        <source>TUE</source>
        <translation>ВТ</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="330" />
        <source>WED</source>
        <translation>СР</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="331" />
        <source>THU</source>
        <translation>ЧТ</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="332" />
        <source>FRI</source>
        <translation>ПТ</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="333" />
        <source>SAT</source>
        <translation>СБ</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="334" />
        <source>SUN</source>
        <translation>ВС</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="335" />
        <source>T e r m i n a l ' s  a d d r e s s e s</source>
        <translation>А д р е с а  т е р м и н а л о в</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="336" />
        <source>T e r m i n a l ' s  t y p e</source>
        <translation>Т и п  т е р м и н а л о в</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="337" />
        <source>Class</source>
        <translation>Класс</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="338" />
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="339" />
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="340" />
        <source>Characteristic</source>
        <translation>Характеристика</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="341" />
        <source>Always connected</source>
        <translation>Всегда на связи</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="342" />
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="343" />
        <source>Ext. power</source>
        <translation>Внеш. питание</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="344" />
        <source>Battery</source>
        <translation>Батарея</translation>
    </message>
    <message>
        <location filename="../scripts/script_widget.cpp" line="388" />
        <source>Parameters of script</source>
        <translation>Параметры сценария</translation>
    </message>
</context>
<context>
    <name>Transmitter</name>
    <message>
        <location filename="../link/transmitter.cpp" line="360" />
        <source>Error shared memory. Program will be close.</source>
        <translation>Ошибка общей памяти. Программа будет закрыта.</translation>
    </message>
</context>
<context>
    <name>Tree_Devices_Widget</name>
    <message>
        <location filename="../ui/tree_devices_widget.ui" line="14" />
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="137" />
        <source>List of executive terminals</source>
        <translation>Список исполнительных терминалов</translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="198" />
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <location filename="../ui/tree_devices_widget.cpp" line="198" />
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
</context>
</TS>
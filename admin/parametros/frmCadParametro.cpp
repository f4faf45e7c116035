/*
 * Describes a registration screen over cntParametro to its base form: procedures, select, edit
 * fields, search and grid columns, leaving the general editing to that base. The overrides add two
 * rules: a real that was not edited goes back exactly as stored, and the user id sent depends on
 * whether the row is new. SetFields remembers the loaded real together with its displayed text,
 * and ValorDoCampo compares against that pair when values are collected, so loading has to come
 * first. The memo can also be filled from a file.
 */
#include "admin/parametros/frmCadParametro.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/DataEdt.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/Listas.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadParametro);

TfrmCadParametro::TfrmCadParametro(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The select returns the value columns twice: the raw names feed the edit fields, and aliases
    // such as ValorReal feed the grid. A Null vlBoolean matches neither branch of the case, so its
    // grid text is Null rather than "Não".
    Descreve({"cntParametro", "idParametro", "dbo.SPIcntParametro", "dbo.SPUcntParametro", "dbo.SPDcntParametro"},
             "nmParametro, idParametro",
             " Select idParametro, nmParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo, idUsuario,"
             "        nmParametro as Nome, vlReal as ValorReal, vlInteger as ValorInteiro, vlData as ValorData,"
             "        case vlBoolean when true then 'Sim' when false then 'Não' end as ValorBoolean,"
             "        vlTexto as ValorTexto"
             " From cntParametro Where 1 = 1");

    EdtNmParametro = CampoTexto(QStringLiteral("nmParametro"), QStringLiteral("Nome"));
    EdtNmParametro->setObjectName(QStringLiteral("EdtNmParametro"));
    EdtNmParametro->setMaxLength(150);
    EdtVlTexto = CampoTexto(QStringLiteral("vlTexto"), QStringLiteral("Valor Texto"));
    EdtVlTexto->setObjectName(QStringLiteral("EdtVlTexto"));
    for (const char *c : {"nmParametro", "vlTexto"})
        CampoDescrito(QLatin1String(c)).apara = true;
    // The control is the money one although the column holds a plain real; ValorDoCampo therefore
    // collects this value itself.
    EdtVlReal = CampoDinheiro(QStringLiteral("vlReal"), QStringLiteral("Valor Real"));
    EdtVlReal->setObjectName(QStringLiteral("EdtVlReal"));
    EdtVlInteiro = CampoNumero(QStringLiteral("vlInteger"), QStringLiteral("Valor Inteiro"));
    EdtVlInteiro->setObjectName(QStringLiteral("EdtVlInteiro"));
    EdtVlData = CampoData(QStringLiteral("vlData"), QStringLiteral("Valor Data"));
    EdtVlData->setObjectName(QStringLiteral("EdtVlData"));
    ChbVlBoolean = CampoMarca(QStringLiteral("vlBoolean"), QStringLiteral("Valor Boolean"));
    ChbVlBoolean->setObjectName(QStringLiteral("ChbVlBoolean"));
    memVlMemo = CampoMemo(QStringLiteral("vlMemo"), QStringLiteral("Valor Texto de Parágrafo"));
    memVlMemo->setObjectName(QStringLiteral("memVlMemo"));
    btnAbrirArquivo = new QPushButton(QStringLiteral("Abrir Arquivo..."), tbsDados);
    btnAbrirArquivo->setObjectName(QStringLiteral("btnAbrirArquivo"));
    FormularioDados()->addRow(QString(), btnAbrirArquivo);
    connect(btnAbrirArquivo, &QPushButton::clicked, this, [this] { btnAbrirArquivoClick(); });

    AdicionaBusca(QStringLiteral("Nome"), QStringLiteral("nmParametro ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("Nome"), QStringLiteral("Nome"), 250);
    AdicionaColunaGrade(QStringLiteral("ValorReal"), QStringLiteral("Valor Real"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorInteiro"), QStringLiteral("Valor Inteiro"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorData"), QStringLiteral("Valor Data"), 90, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("ValorBoolean"), QStringLiteral("Valor Boolean"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorTexto"), QStringLiteral("Valor Texto"), 300);
}

// The whole file is decoded as UTF-8. One that cannot be opened gives an empty text, the same
// result as an empty file.
QString TfrmCadParametro::TextoDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The displayed text may hold fewer decimals than the column: if 1.23456 is shown as 1.23, an
// update without touching it still sends 1.23456. Once the text differs, or on an insert, the
// value of the control is used.
QVariant TfrmCadParametro::ValorDoCampo(const CampoCadastro &c) const
{
    // A real, not money: its own value, the stored one while its text was not edited.
    if (c.coluna == QLatin1String("vlReal"))
        return GetOp() == TOperacao::u && EdtVlReal->text() == m_textoRealLido ? m_vlRealLido
                                                                              : QVariant(EdtVlReal->Valor());
    return TfrmCad_SP::ValorDoCampo(c);
}

// A user id of zero or less is sent as Null instead of as a number.
void TfrmCadParametro::SetInsert()
{
    // A new row records who created it; an altered one keeps its author.
    ParametrosFixos = {{QStringLiteral("idUsuario"), Local->idUsuario > 0 ? QVariant(Local->idUsuario) : QVariant()}};
    TfrmCad_SP::SetInsert();
}

// The author is taken from the row in QRY, whoever is editing, and replaces the entry SetInsert
// may have left in ParametrosFixos. With no row it is Null.
void TfrmCadParametro::SetUpdate()
{
    ParametrosFixos = {{QStringLiteral("idUsuario"),
                        QRY.isEmpty() ? QVariant() : QRY.fieldByName(QStringLiteral("idUsuario")).value()}};
    TfrmCad_SP::SetUpdate();
}

// The base fills the controls first, and the real is then set again from the row. Without a
// current row it stops after the base step.
void TfrmCadParametro::SetFields()
{
    TfrmCad_SP::SetFields();
    if (QRY.isEmpty() || QRY.eof())
        return;
    // Kept as a QVariant so that a stored Null can go back as Null and not as a number.
    m_vlRealLido = QRY.fieldByName(QStringLiteral("vlReal")).value();
    EdtVlReal->setValor(QRY.fieldByName(QStringLiteral("vlReal")).asFloat());
    // Taken after setValor because the comparison needs the text as the control itself renders it;
    // captured earlier, an untouched value would look edited.
    m_textoRealLido = EdtVlReal->text();
    memVlMemo->setPlainText(memVlMemo->toPlainText().trimmed());
}

// Cancelling the dialog gives an empty name and leaves the memo as it is. A chosen file replaces
// the whole memo text rather than adding to it.
void TfrmCadParametro::btnAbrirArquivoClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir Arquivo"), QString(),
        QStringLiteral("Arquivo de Texto (TXT) (*.txt);;Página de intenet (HTML) (*.html *.htm);;Todos os Arquivos (*.*)"));
    if (!arquivo.isEmpty())
        memVlMemo->setPlainText(TextoDoArquivo(arquivo));
}

#include "admin/parametros/frmCadParametro.h"
#include "core/ui/DataEdt.h"
#include "core/ListaCadastro.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadParametro);

TfrmCadParametro::TfrmCadParametro(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadParametro"));
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("Nome"), QStringLiteral("Nome"), 250);
    AdicionaColunaGrade(QStringLiteral("ValorReal"), QStringLiteral("Valor Real"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorInteiro"), QStringLiteral("Valor Inteiro"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorData"), QStringLiteral("Valor Data"), 90, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("ValorBoolean"), QStringLiteral("Valor Boolean"), 90);
    AdicionaColunaGrade(QStringLiteral("ValorTexto"), QStringLiteral("Valor Texto"), 300);
    DefineTabela(QStringLiteral("cntParametro"), QStringLiteral("idParametro"));
    cmbLocalizaPor->addItem(QStringLiteral("Nome"));

    auto *f = new QFormLayout(tbsDados);
    EdtNmParametro = new QLineEdit(tbsDados);
    EdtNmParametro->setObjectName(QStringLiteral("EdtNmParametro"));
    EdtNmParametro->setMaxLength(150);
    EdtVlTexto = new QLineEdit(tbsDados);
    EdtVlTexto->setObjectName(QStringLiteral("EdtVlTexto"));
    EdtVlReal = new TFloatEdt(tbsDados);
    EdtVlReal->setObjectName(QStringLiteral("EdtVlReal"));
    EdtVlInteiro = new TIntegerEdt(tbsDados);
    EdtVlInteiro->setObjectName(QStringLiteral("EdtVlInteiro"));
    EdtVlData = new TDataEdt(tbsDados);
    EdtVlData->setObjectName(QStringLiteral("EdtVlData"));
    ChbVlBoolean = new QCheckBox(QStringLiteral("Valor Boolean"), tbsDados);
    ChbVlBoolean->setObjectName(QStringLiteral("ChbVlBoolean"));
    memVlMemo = new QPlainTextEdit(tbsDados);
    memVlMemo->setObjectName(QStringLiteral("memVlMemo"));
    btnAbrirArquivo = new QPushButton(QStringLiteral("Abrir Arquivo..."), tbsDados);
    btnAbrirArquivo->setObjectName(QStringLiteral("btnAbrirArquivo"));
    f->addRow(QStringLiteral("Nome"), EdtNmParametro);
    f->addRow(QStringLiteral("Valor Texto"), EdtVlTexto);
    f->addRow(QStringLiteral("Valor Real"), EdtVlReal);
    f->addRow(QStringLiteral("Valor Inteiro"), EdtVlInteiro);
    f->addRow(QStringLiteral("Valor Data"), EdtVlData);
    f->addRow(QString(), ChbVlBoolean);
    f->addRow(QStringLiteral("Valor Texto de Parágrafo"), memVlMemo);
    f->addRow(QString(), btnAbrirArquivo);
    connect(btnAbrirArquivo, &QPushButton::clicked, this, [this] { btnAbrirArquivoClick(); });

    const QStringList campos{QStringLiteral("nmParametro"), QStringLiteral("vlTexto"), QStringLiteral("vlReal"),
                             QStringLiteral("vlInteger"),   QStringLiteral("vlData"),  QStringLiteral("vlBoolean"),
                             QStringLiteral("vlMemo"),      QStringLiteral("idUsuario")};
    SPI.setProcName(QStringLiteral("dbo.SPIcntParametro"));
    SPI.addParam(QStringLiteral("idParametro"), db::ParamDir::Out);
    SPU.setProcName(QStringLiteral("dbo.SPUcntParametro"));
    SPU.addParam(QStringLiteral("idParametro"));
    for (const QString &c : campos) {
        SPI.addParam(c);
        SPU.addParam(c);
    }
    SPI.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPU.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    SPD.setProcName(QStringLiteral("dbo.SPDcntParametro"));
    SPD.addParam(QStringLiteral("idParametro")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
}

QVariant TfrmCadParametro::DataDigitada(const QString &texto)
{
    if (texto.section(QLatin1Char('/'), 0, 0).left(2).trimmed().remove(QLatin1Char('_')).isEmpty())
        return QVariant(QMetaType(QMetaType::QDateTime));
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

QString TfrmCadParametro::TextoDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TfrmCadParametro::MontaQry(bool PreencherCampos)
{
    QRY.clearParams();
    QRY.setSQL(QStringLiteral(
        " Select idParametro, nmParametro, vlTexto, vlReal, vlInteger, vlData, vlBoolean, vlMemo, idUsuario,"
        "        nmParametro as Nome, vlReal as ValorReal, vlInteger as ValorInteiro, vlData as ValorData,"
        "        case vlBoolean when true then 'Sim' when false then 'Não' end as ValorBoolean,"
        "        vlTexto as ValorTexto"
        " From cntParametro Where 1 = 1"));
    ui::CompletaListaCadastro(*this, PreencherCampos, QStringLiteral("idParametro"), QStringLiteral("nmParametro"),
                              QStringLiteral("nmParametro, idParametro"), 100);
}

void TfrmCadParametro::tbtGravaClick()
{
    if (!DataDigitada(EdtVlData->text()).isValid()) {
        Local->MSG_OK(QStringLiteral("A data digitada no campo 'Valor Data' é inválida!"), true);
        EdtVlData->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

void TfrmCadParametro::preenche(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("nmParametro"), EdtNmParametro->text());
    sp.setParam(QStringLiteral("vlTexto"), EdtVlTexto->text());
    const bool realIntacto = GetOp() == TOperacao::u && EdtVlReal->text() == m_textoRealLido;
    sp.setParam(QStringLiteral("vlReal"), realIntacto ? m_vlRealLido : QVariant(EdtVlReal->Valor()));
    sp.setParam(QStringLiteral("vlInteger"), EdtVlInteiro->Valor());
    sp.setParam(QStringLiteral("vlData"), DataDigitada(EdtVlData->text()));
    sp.setParam(QStringLiteral("vlBoolean"), ChbVlBoolean->isChecked());
    sp.setParam(QStringLiteral("vlMemo"), memVlMemo->toPlainText());
}

void TfrmCadParametro::SetInsert()
{
    preenche(SPI);
    // A new row records who created it.
    SPI.setParam(QStringLiteral("idUsuario"), Local->idUsuario > 0 ? QVariant(Local->idUsuario) : QVariant());
}

void TfrmCadParametro::SetUpdate()
{
    SPU.setParam(QStringLiteral("idParametro"), ChaveID);
    preenche(SPU);
    SPU.setParam(QStringLiteral("idUsuario"), QRY.isEmpty() ? QVariant() : QRY.fieldByName(QStringLiteral("idUsuario")).value());
}

void TfrmCadParametro::SetDelete() { SPD.setParam(QStringLiteral("idParametro"), ChaveID); }
void TfrmCadParametro::SetKey() { ChaveID = SPI.param(QStringLiteral("idParametro")).toInt(); }

void TfrmCadParametro::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idParametro")).asInteger();
    EdtNmParametro->setText(QRY.fieldByName(QStringLiteral("nmParametro")).asString().trimmed());
    EdtVlTexto->setText(QRY.fieldByName(QStringLiteral("vlTexto")).asString().trimmed());
    m_vlRealLido = QRY.fieldByName(QStringLiteral("vlReal")).value();
    EdtVlReal->setValor(QRY.fieldByName(QStringLiteral("vlReal")).asFloat());
    m_textoRealLido = EdtVlReal->text();
    EdtVlInteiro->setValor(QRY.fieldByName(QStringLiteral("vlInteger")).asInteger());
    const db::Field data = QRY.fieldByName(QStringLiteral("vlData"));
    EdtVlData->setText(data.isNull() ? QString() : data.asDate().toString(QStringLiteral("dd/MM/yyyy")));
    ChbVlBoolean->setChecked(QRY.fieldByName(QStringLiteral("vlBoolean")).asBoolean());
    memVlMemo->setPlainText(QRY.fieldByName(QStringLiteral("vlMemo")).asString().trimmed());
}

void TfrmCadParametro::Foco()
{
    EdtNmParametro->setFocus();
    EdtNmParametro->selectAll();
}

void TfrmCadParametro::btnAbrirArquivoClick()
{
    const QString arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Abrir Arquivo"), QString(),
        QStringLiteral("Arquivo de Texto (TXT) (*.txt);;Página de intenet (HTML) (*.html *.htm);;Todos os Arquivos (*.*)"));
    if (!arquivo.isEmpty())
        memVlMemo->setPlainText(TextoDoArquivo(arquivo));
}

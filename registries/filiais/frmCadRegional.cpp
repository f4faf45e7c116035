#include "registries/filiais/frmCadRegional.h"
#include "core/Seletor.h"
#include "registries/comum/Rotinas.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ListaCadastro.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadRegional);

static QIcon amostra(CorRegional::TColor cor)
{
    QPixmap p(16, 16);
    p.fill(CorRegional::ParaQColor(cor));
    return QIcon(p);
}

TfrmCadRegional::TfrmCadRegional(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadRegional"));
    AplicaMetadados(this);
    DefineTabela(QStringLiteral("tbgRegional"), QStringLiteral("idRegional"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Nível")});
    auto *f = new QFormLayout(tbsDados);
    edtNmRegional = new QLineEdit(tbsDados);
    edtNmRegional->setMaxLength(30);
    cmbCedente = new QComboBox(tbsDados);
    btnCedente = new QToolButton(tbsDados);
    btnCedente->setText(QStringLiteral("..."));
    cmbNivelRegional = new QComboBox(tbsDados);
    btnNivelRegional = new QToolButton(tbsDados);
    btnNivelRegional->setText(QStringLiteral("..."));
    cmbCor = new QComboBox(tbsDados);
    for (const QString &nome : CorRegional::NomesDasCores()) {
        CorRegional::TColor c = 0;
        CorRegional::StringToColor(nome, c);
        cmbCor->addItem(amostra(c), nome, c);
    }
    cmbCor->addItem(QStringLiteral("Personalizada..."), QVariant());
    chkDesativada = new QCheckBox(QStringLiteral("Desativada"), tbsDados);
    chkExibeReceitaRegional = new QCheckBox(QStringLiteral("Exibir no Relatório Receita Regional Novo"), tbsDados);
    auto linha = [](QWidget *w, QToolButton *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(b);
        return h;
    };
    f->addRow(QStringLiteral("Nome da Regional"), edtNmRegional);
    f->addRow(QStringLiteral("Cedente"), linha(cmbCedente, btnCedente));
    f->addRow(QStringLiteral("Nível da Regional"), linha(cmbNivelRegional, btnNivelRegional));
    f->addRow(QStringLiteral("Cor Regional: Boletim Convalescente"), cmbCor);
    f->addRow(chkDesativada);
    f->addRow(chkExibeReceitaRegional);

    for (auto *sp : {&SPI, &SPU}) {
        sp->addParam(QStringLiteral("idRegional"), sp == &SPI ? db::ParamDir::Out : db::ParamDir::In);
        for (const char *p : {"nmRegional", "idCedente", "idNivelRegional", "cdCor", "flDesativada", "flExibeReceitaRegional"})
            sp->addParam(QLatin1String(p));
        sp->addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPI.setProcName(QStringLiteral("SPItbgRegional"));
    SPU.setProcName(QStringLiteral("SPUtbgRegional"));
    SPD.setProcName(QStringLiteral("SPDtbgRegional"));
    SPD.addParam(QStringLiteral("idRegional")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);

    connect(btnCedente, &QToolButton::clicked, this, [this] { btnCedenteClick(); });
    connect(btnNivelRegional, &QToolButton::clicked, this, [this] { btnNivelRegionalClick(); });
    connect(cmbCor, &QComboBox::activated, this, [this](int i) {
        if (cmbCor->itemData(i).isValid())
            return;
        const QColor c = QColorDialog::getColor(Qt::white, this, QStringLiteral("Cor Regional"));
        EscolheCor(c.isValid() ? CorRegional::DeQColor(c) : 0);
    });
}

void TfrmCadRegional::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    ui::MontaListaCadastro(QRY, QStringLiteral("select R.*, N.nmNivelRegional, C.nmCedente, C.dsCedente"
                                               " from tbgRegional R left join audNivelRegional N on N.idNivelRegional = R.idNivelRegional"
                                               " left join tbgCedente C on C.idCedente = R.idCedente where 1 = 1"),
                           QStringLiteral("R.idRegional"), ChaveID, op == TOperacao::i || op == TOperacao::u || PreencherCampos,
                           cmbLocalizaPor->currentIndex() == 1 ? QStringLiteral("N.nmNivelRegional") : QStringLiteral("R.nmRegional"),
                           EdtTextoLocaliza->text(), op == TOperacao::l, QStringLiteral("R.nmRegional"), 100);
}

void TfrmCadRegional::RetornaDados()
{
    // filled for an inclusion too, so a new regional can be saved
    MontaCedentes();
    MontaNiveisRegionais();
}

void TfrmCadRegional::SetVisible()
{
    dbg->clearColumns();
    ui::AdicionaColuna(QStringLiteral("nmRegional"), QStringLiteral("Nome da Regional"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmCedente"), QStringLiteral("Nome do Cedente"), 200, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("dsCedente"), QStringLiteral("Descrição do Cedente"), 250, dbg, TSemFormato);
    ui::AdicionaColuna(QStringLiteral("nmNivelRegional"), QStringLiteral("Nível"), 250, dbg, TSemFormato);
    dbg->refresh();
}

void TfrmCadRegional::MontaCedentes()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idCedente, nmCedente || ' - ' || trim(coalesce(dsCedente, '')) as ds from tbgCedente"
                            " order by nmCedente"));
    ui::MontaCbbNaChave(cmbCedente, q, QStringLiteral("idCedente"), QStringLiteral("ds"), QString(), idCedente);
}

void TfrmCadRegional::MontaNiveisRegionais()
{
    db::Query q;
    q.setSQL(QStringLiteral("select idNivelRegional, trim(nmNivelRegional) as nm from audNivelRegional order by nmNivelRegional"));
    ui::MontaCbbNaChave(cmbNivelRegional, q, QStringLiteral("idNivelRegional"), QStringLiteral("nm"),
                        QStringLiteral("-- SELECIONE UM NÍVEL DA REGIONAL --"), idNivelRegional);
}

void TfrmCadRegional::EscolheCor(CorRegional::TColor cor)
{
    int i = cmbCor->findData(cor);
    if (i < 0) {
        i = cmbCor->count() - 1;   // before "Personalizada..."
        cmbCor->insertItem(i, amostra(cor), CorRegional::ColorToString(cor), cor);
    }
    cmbCor->setCurrentIndex(i);
}

QString TfrmCadRegional::CorParaTexto() const
{
    const QVariant v = cmbCor->currentData();
    return CorRegional::CorParaTexto(v.isValid() ? v.toInt() : 0);
}

void TfrmCadRegional::parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("nmRegional"), edtNmRegional->text());
    sp.setParam(QStringLiteral("idCedente"), ui::CbbChaveEscolhida(cmbCedente));
    sp.setParam(QStringLiteral("idNivelRegional"), ui::CbbChaveEscolhida(cmbNivelRegional));
    sp.setParam(QStringLiteral("cdCor"), CorParaTexto());
    sp.setParam(QStringLiteral("flDesativada"), chkDesativada->isChecked());
    sp.setParam(QStringLiteral("flExibeReceitaRegional"), chkExibeReceitaRegional->isChecked());
}

void TfrmCadRegional::SetInsert() { parametros(SPI); }

void TfrmCadRegional::SetUpdate()
{
    SPU.setParam(QStringLiteral("idRegional"), ChaveID);
    parametros(SPU);
}

void TfrmCadRegional::SetDelete() { SPD.setParam(QStringLiteral("idRegional"), ChaveID); }
void TfrmCadRegional::SetKey() { ChaveID = SPI.param(QStringLiteral("idRegional")).toInt(); }

void TfrmCadRegional::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idRegional")).asInteger();
    edtNmRegional->setText(QRY.fieldByName(QStringLiteral("nmRegional")).asString().trimmed());
    idCedente = QRY.fieldByName(QStringLiteral("idCedente")).asInteger();
    idNivelRegional = QRY.fieldByName(QStringLiteral("idNivelRegional")).asInteger();
    chkDesativada->setChecked(QRY.fieldByName(QStringLiteral("flDesativada")).asBoolean());
    chkExibeReceitaRegional->setChecked(QRY.fieldByName(QStringLiteral("flExibeReceitaRegional")).asBoolean());
    EscolheCor(CorRegional::TextoParaCor(QRY.fieldByName(QStringLiteral("cdCor")).asString()));
    RetornaDados();
}

void TfrmCadRegional::Foco() { edtNmRegional->setFocus(); }

void TfrmCadRegional::btnCedenteClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadCedente"), this, false);
    if (id > 0) {
        idCedente = id;
        MontaCedentes();
    }
}

void TfrmCadRegional::btnNivelRegionalClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadNivelRegional"), this, !Local->TemPermissao(102035000));
    if (id > 0) {
        idNivelRegional = id;
        MontaNiveisRegionais();
    }
}

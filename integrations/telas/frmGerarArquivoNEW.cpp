#include "integrations/telas/frmGerarArquivoNEW.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/IntegerEdt.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarArquivoNEW);

TfrmGerarArquivoNEW::TfrmGerarArquivoNEW(QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmGerarArquivoNEW"));
    setWindowTitle(QStringLiteral("Gerar Arquivo NEW"));
    FechaComEsc = true;
    AplicaMetadados(this);
    PedePasta = [](QString &pasta) { return telasseguradoras::PedePasta(pasta); };
    auto *v = new QVBoxLayout(this);
    v->addWidget(telasseguradoras::Titulo(this, QStringLiteral("Gerar Arquivo NEW (Solicitação de Títulos)")));
    auto *f = new QFormLayout;
    edtCompetencia = telasseguradoras::Mascara(this, "edtCompetencia", QStringLiteral("!99/9999;_"));
    edtQtdTitulos = new TIntegerEdt(this);
    edtQtdTitulos->setObjectName(QStringLiteral("edtQtdTitulos"));
    edtQtdTitulos->setMaximumWidth(100);
    edtCliente = telasseguradoras::Texto(this, "edtCliente", QStringLiteral("0045"));
    edtPlano = telasseguradoras::Texto(this, "edtPlano", QStringLiteral("4062"));
    f->addRow(QStringLiteral("Competência"), edtCompetencia);
    f->addRow(QStringLiteral("Qtd. Titulos"), edtQtdTitulos);
    f->addRow(QStringLiteral("Cliente"), edtCliente);
    f->addRow(QStringLiteral("Plano"), edtPlano);
    v->addLayout(f);
    telasseguradoras::BotoesDeArquivo(this, v, btnGerarArquivo, btnSalvar, btnExcluirArquivo);
    v->addWidget(new QLabel(QStringLiteral("Arquivos gerados:"), this));
    lsvArquivos = ui::ListaSomenteLeitura(this, "lsvArquivos",
                                      {QStringLiteral("Número"), QStringLiteral("Competência"), QStringLiteral("Dt. Geração"),
                                       QStringLiteral("Nº Remessa"), QStringLiteral("Qtd. Títulos"), QStringLiteral("Cliente"),
                                       QStringLiteral("Plano")});
    v->addWidget(lsvArquivos);
    resize(720, 480);
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarArquivoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSalvarClick(); }); });
    connect(btnExcluirArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcluirArquivoClick(); }); });
}

void TfrmGerarArquivoNEW::FormShow()
{
    TfrmSimples::FormShow();
    edtCompetencia->setText(Local->DataServidor().date().toString(QStringLiteral("MM/yyyy")));
    MontaLista();
    edtQtdTitulos->setFocus();
}

void TfrmGerarArquivoNEW::MontaLista()
{
    lsvArquivos->clear();
    auto q = db::NovaQuery(QStringLiteral("select idArquivo, nnArquivo, dtGeracao, nnRemessa, qtTitulos, cdCompetencia, cdCliente, cdPlano"
                                          " from cntArquivoMAPFRE order by nnArquivo"));
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvArquivos, {q->fieldByName(QStringLiteral("nnArquivo")).asString().trimmed(),
                                                     q->fieldByName(QStringLiteral("cdCompetencia")).asString(),
                                                     q->fieldByName(QStringLiteral("dtGeracao")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                     q->fieldByName(QStringLiteral("nnRemessa")).asString(),
                                                     q->fieldByName(QStringLiteral("qtTitulos")).asString(),
                                                     q->fieldByName(QStringLiteral("cdCliente")).asString(),
                                                     q->fieldByName(QStringLiteral("cdPlano")).asString()});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idArquivo")).asInteger());
    }
}

void TfrmGerarArquivoNEW::btnGerarArquivoClick()
{
    if (!telasseguradoras::ChecaCompetencia(edtCompetencia))
        return;
    if (edtQtdTitulos->Valor() <= 0) {
        Local->MSG_OK(QStringLiteral("Digite a quantidade de títulos a solicitar."), true);
        edtQtdTitulos->setFocus();
        return;
    }
    seguradoras::SolicitaTitulos(edtCliente->text().trimmed(), edtPlano->text().trimmed(), edtQtdTitulos->Valor(),
                                 edtCompetencia->text());
    MontaLista();
}

void TfrmGerarArquivoNEW::btnSalvarClick()
{
    QTreeWidgetItem *it = telasseguradoras::ArquivoEscolhido(lsvArquivos, QStringLiteral("salvar"));
    if (!it)
        return;
    QString pasta;
    if (!PedePasta(pasta))
        return;
    const seguradoras::SolicitacaoNEW s = seguradoras::LeSolicitacao(it->data(0, Qt::UserRole).toInt());
    seguradoras::GravaArquivoTexto(QDir(pasta).filePath(seguradoras::NomeArquivoNEW(s)), seguradoras::LinhasNEW(s));
}

void TfrmGerarArquivoNEW::btnExcluirArquivoClick()
{
    const int id = telasseguradoras::ArquivoAExcluir(lsvArquivos);
    if (id <= 0)
        return;
    seguradoras::ExcluiSolicitacao(id);
    MontaLista();
}

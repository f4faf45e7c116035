#include "contracts/relatorios/frmImpContratoPai.h"

#include "contracts/relatorios/RelatoriosContratos.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImpContratoPai::TfrmImpContratoPai(const QString &titulo, QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    FechaComEsc = true;
    raiz = new QVBoxLayout(this);
    listas = new QGridLayout;
    raiz->addLayout(listas);
    filtros = new QFormLayout;
    raiz->addLayout(filtros);
}

std::function<void(report::Report &)> &TfrmImpContratoPai::Visualizador()
{
    static std::function<void(report::Report &)> f;
    return f;
}

QComboBox *TfrmImpContratoPai::NovaLista(const char *nome, const QString &rotulo)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(320);
    filtros->addRow(rotulo, c);
    return c;
}

QLineEdit *TfrmImpContratoPai::NovaData(const char *nome, const QString &rotulo, const QString &mascara)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(mascara + QStringLiteral(";_"));
    e->setMaximumWidth(100);
    filtros->addRow(rotulo, e);
    return e;
}

QListWidget *TfrmImpContratoPai::NovaCheckList(const char *nome, const QString &titulo, const char *nomeMarca,
                                               QCheckBox **marca, const QString &textoMarca)
{
    auto *g = new QGroupBox(titulo, this);
    auto *v = new QVBoxLayout(g);
    auto *l = new QListWidget(g);
    l->setObjectName(QString::fromLatin1(nome));
    v->addWidget(l);
    auto *m = new QCheckBox(textoMarca, g);
    m->setObjectName(QString::fromLatin1(nomeMarca));
    v->addWidget(m);
    *marca = m;
    const int n = listas->count();
    listas->addWidget(g, n / colunasListas, n % colunasListas);
    return l;
}

QPushButton *TfrmImpContratoPai::NovoBotao(const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    if (botoes)
        botoes->addWidget(b);
    else
        raiz->addWidget(b, 0, Qt::AlignRight);
    return b;
}

QPushButton *TfrmImpContratoPai::NovoBotao(const char *nome, const QString &texto, const std::function<void()> &acao)
{
    QPushButton *b = NovoBotao(nome, texto);
    connect(b, &QPushButton::clicked, this, [this, acao] { ExecutaAcao(acao); });
    return b;
}

void TfrmImpContratoPai::Preenche(QComboBox *cbb, const QString &sql, const QString &chave, const QString &texto,
                                  const QString &todos, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    ui::MontaCbb(todos, chave, texto, cbb, &q, true);
}

void TfrmImpContratoPai::PreencheRegionais(QComboBox *cbb, const QString &todos)
{
    Preenche(cbb, contratos::SqlRegionais(), QStringLiteral("idRegional"), QStringLiteral("nmRegional"), todos);
}

void TfrmImpContratoPai::PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, int idRegional, int idEmpresa)
{
    Preenche(cbb, contratos::SqlFiliaisAdm(), QStringLiteral("idFilialAdministrativa"), QStringLiteral("nmFilialAdministrativa"),
             todos, {{QStringLiteral("reg"), idRegional}, {QStringLiteral("emp"), idEmpresa}});
}

void TfrmImpContratoPai::PreencheFiliais(QComboBox *cbb, const QString &todos, int idFilialAdm, int idRegional, int idEmpresa)
{
    Preenche(cbb, contratos::SqlFiliais(), QStringLiteral("idFilial"), QStringLiteral("nmFilial"), todos,
             {{QStringLiteral("fa"), idFilialAdm}, {QStringLiteral("reg"), idRegional}, {QStringLiteral("emp"), idEmpresa}});
}

void TfrmImpContratoPai::PreencheUsuarios(QComboBox *cbb, const QString &todos, int idFilialAdm, int idFilial, int idRegional)
{
    Preenche(cbb, contratos::SqlUsuarios(), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"), todos,
             {{QStringLiteral("fa"), idFilialAdm}, {QStringLiteral("fil"), idFilial}, {QStringLiteral("reg"), idRegional}});
}

void TfrmImpContratoPai::PreencheClb(QListWidget *clb, const QString &sql, const QString &chave, const QString &texto,
                                     const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    const QSignalBlocker b(clb);
    ui::MontaClb(chave, texto, clb, &q, true, true);
}

void TfrmImpContratoPai::MarcaTodos(QListWidget *clb, bool marcado)
{
    const QSignalBlocker b(clb);
    for (int i = 0; i < clb->count(); ++i)
        clb->item(i)->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
}

bool TfrmImpContratoPai::Data(QLineEdit *edt, const QString &mensagem, QDate &data)
{
    data = QDate::fromString(edt->text(), QStringLiteral("dd/MM/yyyy"));
    if (!util::ValidaData(edt->text(), true) || !data.isValid()) {
        Local->MSG_OK(mensagem, true);
        edt->setFocus();
        return false;
    }
    return true;
}

QString TfrmImpContratoPai::Hoje()
{
    return Local->DataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
}

QDate TfrmImpContratoPai::DataGuardada()
{
    return Local->dtServidor.isValid() ? Local->dtServidor.date() : Local->DataServidor().date();
}

bool TfrmImpContratoPai::CarregaModelo(report::Report &r, const QString &modelo, const QString &dataset, db::Query &q)
{
    if (!Local->CarregaRelatorio(modelo, r))
        return false;
    r.setDataset(dataset, &q);
    return true;
}

void TfrmImpContratoPai::Mostra(report::Report &r)
{
    if (Visualizador())
        Visualizador()(r);
    else
        r.preview(this);
}

TfrmImpContratoPai::Carregando::Carregando(const QString &texto) { Local->MSG_Carregando(texto); }

TfrmImpContratoPai::Carregando::~Carregando() { Local->CarregandoFechar(); }
